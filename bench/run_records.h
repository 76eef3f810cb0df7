// A text run's legs against the same copies timed alone: the run writes its records
// between samples, outside the timed copy, so the two measure alike.
#pragma once

#include <string>

namespace kr::bench {

struct RunRecordsCost {
  int legs = 0;                     // legs of each kind
  double run_ms = 0, alone_ms = 0;  // median leg durations
  double ratio = 0;                 // run over alone: the median of the rounds' ratios
  double ratio_min = 0, ratio_max = 0;
  int writes = 0;               // times the results file grew during the runs
  double after_write_ms = 0;    // median of the legs that came right after a write
  double after_nothing_ms = 0;  // median of the other legs of the runs
  double samples_per_s = 0;     // the runs' samples over their wall time
  std::string failure;          // empty when every copy worked
};

// Continuous text runs of `samples` legs of a load file of `size` bytes in dir, each
// followed by as many legs of the timed copy alone, for `rounds` rounds.
RunRecordsCost measure_run_records(const std::string& dir, int size, int samples, int rounds);

}  // namespace kr::bench
