// The results screens on a full results file (32,767 records), drawn by the real terminal
// backend on a pseudo-terminal: the time an export takes, and the time the browser takes
// to open (the averages pass and the first page shown).
#pragma once

#include <string>

namespace kr::bench {

struct ScreenTimes {
  std::string failure;  // empty when measured
  int rounds = 0;
  double export_mean_s = 0, export_max_s = 0;
  double browser_mean_s = 0, browser_max_s = 0;
};

// Works in dir (the results file and the export are made there and removed).
ScreenTimes time_results_screens(const std::string& dir, int rounds);

}  // namespace kr::bench
