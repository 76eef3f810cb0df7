// The graph run's screen: the time graph, its labels and axes, the static legend, the
// latest sample's values, and the vertical scale (its levels: run/graph_scales.h).
#pragma once

#include <cstdint>
#include <string>

#include "core/tester.h"
#include "run/run_leg.h"

namespace kr::app {

// Corrects the level in place (wrapped within the levels the run reaches), clears the plot
// and draws the level's labels and scaling.
void SCALE(Tester& t, int16_t& level);

// The kit opened on a new graph screen with the time graph, the level-2 labels, the axes
// and the static legend.
void draw_graph_screen(Tester& t);
void show_schedule_line(Tester& t);
void show_status(Tester& t, const char* word);
// The latest sample: its point and its values in the legend.
void show_graph_sample(Tester& t, const LegFigures& f, int32_t sample);
// What the legend shows for a sample's figures.
std::string etr_text(double etr);
std::string seconds_text(double seconds);

}  // namespace kr::app
