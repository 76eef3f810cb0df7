// The graphics kit: one function for each call the graph screens make, with the arguments
// they give, drawing into the kit's display list (display_list.h) in kit units (x 0 to
// 1350, y 0 to 1000, origin bottom left). Renderers show the list: cells_render.h on the
// text screen, pixel_render.h as a 16-colour raster for pictures, sixel and printing.
//
// A graph screen, as the procedures open one:
//   GETVIDEO(kit, 0) answers 6 on a terminal that can show the graph, 0 elsewhere;
//   SETVIDEO(kit, 6) and SETHIRES(kit, 0) start a new, empty graph screen (the list, the
//   clipping window, the data percentage and the time graph start afresh);
//   SETTEXT(kit) goes back to text mode and keeps the list, so the graph can be shown
//   again as it was (after a stop box, after a resize).
//
// Texts: SAYSTRING's style picks the character set and the alignment. An odd style (1,
// 17) writes in the small set and starts at x; an even one (0, 16, 64) writes in the
// standard set centred on x. Every character takes one kit character cell (1350 / 80
// units wide, 30 high: geometry.h), with y the bottom of the cell, on a box of the back
// colour; `back` and `colour` are palette numbers 0 to 15.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/file_status.h"
#include "platform/graphics/display_list.h"

namespace kr::gk {

// The kit's state besides the list. Plain data; one Kit for the program.
struct Kit {
  DisplayList list;
  bool driver_loaded = false;  // the terminal can show the graph: GETCHR(2) answers 1
  int video_mode = 6;          // 6: text mode, 16: the graph screen
  int palette = 1;             // 1: the screen's colours, 0: ink on paper (printing)
  double data_pc = 100;        // vertical data scaling, per cent
  Box clip = whole_screen;
  // The frame XYAXES drew last (to within a line's width): the plotted series and the time
  // graph stay inside it, whatever their values, so a rate below zero never runs down
  // through the labels and legend beneath the plot.
  Box plot = whole_screen;
  std::string char_sets[2] = {"standard.chr", "small.chr"};
  std::vector<double> series;     // DATASTORE's values
  Point series_origin{100, 225};  // XYGRAPH's origin, where STATS draws from
  Point text_end{0, 0};           // where the last text ended: GETSTRING echoes there
  // When set, every call is written here as "NAME(arg, ...)", texts in double quotes: the
  // calls a procedure made, in order, for tests.
  std::vector<std::string>* trace = nullptr;

  bool graphics() const { return video_mode == 16; }
};

// Whether this terminal can show the graph screen: a UTF-8 locale, 8 colours or more (an
// xterm of 8 is enough: the graph uses the bright colours as bold), 80 x 25 or larger.
bool terminal_can_graph(bool utf8, int colours, int rows, int cols);

// --- Screen and mode --------------------------------------------------------------------
int GETCHR(Kit& kit, int what);  // 2: 1 when the graph can be shown; other numbers: 0
int GETVIDEO(Kit& kit, int page);
void SETVIDEO(Kit& kit, int mode);
void SETHIRES(Kit& kit, int page);
void SETTEXT(Kit& kit);
int LOADCSET(Kit& kit, int set, std::string_view file);  // 0: loaded (the sets are built in)
void SETPAL(Kit& kit, int palette, int a, int b);

// --- Drawing ----------------------------------------------------------------------------
void SAYSTRING(Kit& kit, int x, int y, int style, int back, int colour, std::string_view text);
// Clears n character cells from (x, y): [x, x + n * 1350 / 80) by one cell's height.
void CLRLINE(Kit& kit, int x, int y, int n);
void CLRWIN(Kit& kit, int x1, int y1, int x2, int y2);  // corners inclusive
// Later drawing keeps inside (x1, y1) to (x2, y2), corners inclusive.
void CLIPWIN(Kit& kit, int x1, int y1, int x2, int y2);
void DRAWLINE(Kit& kit, int x1, int y1, int x2, int y2, int style, int width, int colour);
// The axes frame: a rectangle of w by h units from (x, y), in colour.
void XYAXES(Kit& kit, int x, int y, int w, int h, int style, int back, int ticks, int colour);
// Labels of `width` characters each, cut from labels in turn, as SAYSTRING texts of style,
// back and colour starting at x, the first with its middle at height y (3 units higher:
// beside the x axis where y is 2 under it) and each next `step` higher. A label whose height
// lies outside the clipping window is not drawn; one inside it is drawn whole.
void LABELY(Kit& kit, int x, int y, int step, int width, int style, int back, int colour,
            std::string_view labels);

// --- Data -------------------------------------------------------------------------------
// A value v is drawn v * percent / 100 units high; a fraction of one per cent serves the
// largest values.
void DATAPC(Kit& kit, double percent);
void DATARESET(Kit& kit);
void DATASTORE(Kit& kit, double value, int a, int b, int c);  // at most 32,767 values
double GETMAX(Kit& kit);  // the highest value of the series; 0 when it is empty
// The series from (x, y), step units apart, joined in colour, cut to the clipping window
// and to the frame of the last XYAXES (a value that is no number stands at the axis).
void XYGRAPH(Kit& kit, int x, int y, int step, int style, int colour);
// The series' mean (in colour) and, when deviations is not 0, mean plus and minus one
// standard deviation (in colour + 1), from the series' origin across width units. Only
// finite values above 0 count (0 is a failed sample); lines outside the plot (below the
// series' axis or outside the clipping window) and lines of an empty series are not drawn.
void STATS(Kit& kit, int width, int deviations, int style, int colour);
// The figures STATS draws its lines at: the mean and standard deviation (around that mean)
// of the series' finite values above 0, and how many there are.
struct SeriesStats {
  int count = 0;
  double mean = 0, deviation = 0;
};
SeriesStats series_stats(const Kit& kit);
// The time graph: count points step units apart, the last at x_end, above the axis at
// y_axis. colour_code is a palette number, plus 2048 to join the points by lines.
void TIMEGRAPH(Kit& kit, int x_end, int y_axis, int step, int count, int colour_code, int a, int b,
               int c);
// The time graph's next point, cut to the clipping window and the frame of the last XYAXES.
void TIMEDATA(Kit& kit, int value, int a, int b, int c);

// --- Keys -------------------------------------------------------------------------------
// Reads up to length characters with next_key (key codes of platform/screen/keys.h),
// each echoed after the last text in colour on back; Enter ends early. The text read.
std::string GETSTRING(Kit& kit, const std::function<int()>& next_key, int style, int wait, int back,
                      int length, int colour);

// --- Pictures ---------------------------------------------------------------------------
// Saves the screen's part (x, y, w, h) as a 16-colour PCX picture at host_path (the caller
// maps the DOS name through the drive map), in the kit's palette. The file is written
// beside the target and renamed over it: a failed save leaves the old file or none. The
// DOS error code and text of a failure.
FileStatus PICWRITE(const Kit& kit, int x, int y, int w, int h, int mode,
                    const std::string& host_path);

}  // namespace kr::gk
