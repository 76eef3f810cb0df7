// The waits of a text run: for the scheduled start and between samples. Every wait
// sleeps until its deadline or a key; a key asks whether to quit, and a yes abandons the
// run.
#pragma once

#include <cstdint>

#include "core/tester.h"

namespace kr::app {

// The sample count of a run that goes on until its scheduled end.
constexpr int32_t scheduled_end_samples = 1'000'000;

// Waits until the scheduled start date, then until the start time on that day (a time
// already passed starts at once). The prompt shows the start and the time now.
void wait_for_start(Tester& t);

// WAITXSEC; key_noted says a key was pressed (and taken away) since the last wait, so the
// quit question is asked as if it were still waiting.
void wait_between(Tester& t, int16_t seconds, bool key_noted);

// The wait between two samples; a key asks whether to quit.
void WAITXSEC(Tester& t, int16_t seconds);

}  // namespace kr::app
