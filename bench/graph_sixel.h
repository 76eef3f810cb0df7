// The graph run's screen shown as sixel images by the real terminal backend on a
// pseudo-terminal: what one sample costs the drawing process (the kit's calls, the
// rendering and the output together, CPU time) and the bytes the terminal receives for
// it, while the time graph fills and once it scrolls, and the first whole picture.
#pragma once

#include <string>

namespace kr::bench {

struct SamplePhase {
  double cpu_median_ms = 0, cpu_max_ms = 0;
  double bytes_median = 0, bytes_max = 0;
};

struct SixelCost {
  std::string failure;  // empty when measured
  int cell_w = 0, cell_h = 0;
  double whole_ms = 0;  // the first picture, CPU
  long long whole_bytes = 0;
  SamplePhase filling, scrolling;
};

// An 80 x 25 terminal whose cells are cell_w x cell_h pixels.
SixelCost measure_graph_sixel(int cell_w, int cell_h);

}  // namespace kr::bench
