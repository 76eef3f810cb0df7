// The results screens on a full results file (32,767 records), drawn by the real terminal
// backend on a pseudo-terminal, against anchors written in C doing the same work: the CPU
// time the browser takes to open (the averages pass and the first page shown) against a C
// reader that reads, averages and draws; an export's against a C writer of the same file.
#pragma once

#include <string>

#include "bench/paired.h"

namespace kr::bench {

struct ScreenFigures {
  std::string failure;  // empty when measured
  int rounds = 0;
  Pairs browser{}, export_file{};  // CPU milliseconds
};

// Works in dir (the results file and the exports are made there and removed).
ScreenFigures measure_results_screens(const std::string& dir, int rounds);

}  // namespace kr::bench
