// The results browser: every sample in a scrolling table, both directions side by side,
// with the run's averages underneath.
#pragma once

#include "core/tester.h"

namespace kr::app {

struct Averages {
  double w_secs = 0, w_etr = 0, r_secs = 0, r_etr = 0;
};
// Averages of the legs that moved the file (a failed leg, E.T.R. 0, counts for nothing, and
// so does a leg whose seconds or rate is not a finite number); the E.T.R. shown is the rate
// of the average duration.
Averages run_averages(RecordFile& results, int32_t load_size);

// Display, Browse: the table of the stored samples, a page at a time, with their averages.
void LDVIEW(Tester& t);

}  // namespace kr::app
