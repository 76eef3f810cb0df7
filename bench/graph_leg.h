// The leg of a graph run against the same leg of a text run: drawing the graph happens
// outside the timed copy, so the two measure alike.
#pragma once

#include <string>

namespace kr::bench {

struct GraphLegCost {
  int legs = 0;                      // legs of each kind
  double text_ms = 0, graph_ms = 0;  // median leg durations
  double ratio = 0;                  // graph over text: the median of the rounds' ratios
  double ratio_min = 0, ratio_max = 0;
  double graph_draw_cpu_ms = 0;  // the graph run's CPU a sample, beside its copies
  std::string failure;           // empty when every run worked
};

// Runs of `samples` legs of a 2048 Kb load file in dir, text and graph in turn, rounds each.
GraphLegCost measure_graph_leg(const std::string& dir, int samples, int rounds);

}  // namespace kr::bench
