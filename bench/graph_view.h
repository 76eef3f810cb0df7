// The graph view on a full results file (32,767 records): the time one page takes, from
// finding its first record by the key file to the cells on the 80 x 25 screen.
#pragma once

#include <string>

namespace kr::bench {

struct GraphViewCost {
  std::string failure;                                             // empty when measured
  double first_page_ms = 0, middle_page_ms = 0, last_page_ms = 0;  // the slowest of the rounds
};

// Works in dir (the results file is made there and removed).
GraphViewCost measure_graph_view(const std::string& dir);

}  // namespace kr::bench
