// The graph view of the stored results (Display, Graph): 230 samples a page through the
// graphics kit, its vertical scales (run/graph_scales.h), the mean and standard-deviation lines,
// the comment, and printing to the printer krsetup chose.
#pragma once

#include <cstdint>
#include <string>

#include "core/printer_settings.h"
#include "core/tester.h"

namespace kr::app {

// What one opening of the view keeps.
struct GraphView {
  int scale = 4;     // opened at the level holding the first page's highest rate
  int64_t page = 1;  // 32 bits and more: a page past the end is an empty plot, never page 1
  KrsRecord krs;
  std::string krs_error;  // why the printer settings cannot be used; empty when they can
};

// Display, Graph: the view with its keys until Esc.
void G_VIEW(Tester& t);
// PgUp and PgDn (Up and Down) in the view: the vertical scale, its labels and axes.
void GVSCALE(Tester& t, int& scale);
// Right, Left, Home and End in the view: loads and plots a page of 230 samples.
void HORIZ_SCALE(Tester& t, GraphView& v);
// One part of the legend band below the plot: clears (1, 3, 6, 7) or draws the statistics
// legend (2, Alt-S), the key legend (4), the comment (5, Alt-C), the file name and date (8).
void CHANGE_TEXT(Tester& t, int n);
// Beside the statistics legend's names, the figures of the lines Alt-S draws: the mean and
// the standard deviation of the page's rates (Kbytes a second), blank without a rate.
void stats_values(Tester& t);

// Alt-P: prints the screen; false when the view must close (printer "NONE").
bool print_graph(Tester& t, GraphView& v);
// The printer settings, read at each opening (KRSETUP.DAT created only when missing).
void read_printer_settings(Tester& t, GraphView& v);

// The first sample of a page.
int64_t first_sample(int64_t page);
// A message centred at (675, 300) for two seconds, then cleared.
void view_message(Tester& t, const std::string& text, bool keep);
// The plot again at the page's scale (after a message over it).
void draw_data(Tester& t);
void redraw_plot(Tester& t, GraphView& v);
// Sends what changed on the graph screen to the terminal (the view shows it through the
// console, as cells or a sixel picture, while it is open).
void show_graph(Tester& t);

}  // namespace kr::app
