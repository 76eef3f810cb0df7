// The cost of the graph screen: one sample drawn on 80 x 25 cells while the time graph
// fills, once it scrolls, and at the end of a run of 32,767 samples, and a whole replay of the list
// on cells, on the raster and as sixel.
#pragma once

namespace kr::bench {

struct GraphDrawCost {
  // CPU, kit calls and cells together
  double first_sample_ms = 0, scrolling_sample_ms = 0, last_sample_ms = 0;
  double cells_replay_ms = 0, pixels_replay_ms = 0, sixel_ms = 0;
  unsigned long list_size = 0;
};

GraphDrawCost measure_graph_draw();

}  // namespace kr::bench
