// Threshold notification: after every window of outbound legs whose average rate falls
// below the set rate, the site's "kr_proc.bat" is started with the figures.
#pragma once

#include <cstdint>
#include <string>

#include "core/tester.h"

namespace kr::app {

// The first argument: the rate in decimal with up to 14 significant digits, cut or
// blank-padded to 5 characters, trailing blanks removed ("65.53", "1234.", "100"); a rate
// of more than 5 whole digits keeps its whole digits ("102400").
std::string rate_argument(double rate);

// Counts one outbound leg of the sample into the window; when the window is full and its
// average rate is below cur_low_kbs, notifies. A failed leg counts as never ending, so
// its window has the rate 0.
void THRESHOLD(Tester& t, double seconds, bool failed, int32_t sample);

}  // namespace kr::app
