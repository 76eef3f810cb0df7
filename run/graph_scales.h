// The vertical scales of the graph screens, one table for the graph run and the graph view:
// for every level its Y labels, the data percentage that puts a rate at the height of the
// label naming it, and the highest rate it shows inside the frame.
//
// Levels 1 to 4 are the scales of the old rates (5 to 40 Kbytes a second a label). Levels 5
// to 18 go on above them for today's networks and disks: label steps of 100, 200 and 500
// Kbytes a second, then 1M, 2M, 5M ... 50M (M is 1,024 Kbytes a second), then 100M, 200M,
// 500M, 1G and 2G (G is 1,000 M), so the highest level shows 30G.
#pragma once

#include <cstdint>
#include <string>

#include "platform/graphics/kit.h"

namespace kr::app {

inline constexpr int16_t lowest_level = 1, highest_level = 18;
// The highest level the keys reach while no rate needs more: the top of the old scales.
inline constexpr int16_t old_top_level = 4;
// Past this rate (Kbytes a second) the lowest two levels are no longer offered.
inline constexpr double high_rate = 523;

struct ScaleLevel {
  std::string left, right;  // the labels at x 20 (right-aligned) and x 1275 (left-aligned)
  int width = 3;            // characters a label
  double data_pc = 100;     // DATAPC: a rate of one label step is drawn one step (50 units) high
  double top = 0;           // the rate of the highest label inside the frame, Kbytes a second
};

// Level 1 to 18.
const ScaleLevel& scale_level(int level);

// The lowest level whose top is not below etr; the highest level for a rate above them all.
int16_t level_holding(double etr);
// The highest level the keys reach when the highest rate so far is highest: the level
// holding it, and never below 4.
int16_t top_level(double highest);
// A level brought back into its range by wrapping: 3 to top with high set, else 1 to top.
int16_t corrected_level(int level, bool high, int16_t top);
// The level the graph run's third sample sets from its second sample's rate: below 75 the
// lowest level, exactly 75 the current one, above it the level holding it.
int16_t level_for_etr(double etr, int16_t current);
// What the time graph plots for a rate: its whole Kbytes a second, at most the top of level
// top, times 5.
int plotted_value(double etr, int16_t top);

// The Y labels of a level at both sides of the frame.
void draw_labels(gk::Kit& kit, int level);
// Clears the label columns beside the frame, so that the labels of the next level stand
// alone there: no part of a longer label of another level stays under them.
void clear_labels(gk::Kit& kit);
// A level on a graph screen, as both graph screens change it: the plot cleared, the
// level's labels in place of the last ones, its data percentage, and the clipping window
// the screens draw in after it.
void show_level(gk::Kit& kit, int level);

}  // namespace kr::app
