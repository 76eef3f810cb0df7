// The graph run's screen as the run draws it, for the kit's renderer tests and the bench:
// the static legend, the level-2 Y labels, the axes, the axis titles, and one sample's
// values in the legend.
#pragma once

#include <string>

#include "platform/graphics/kit.h"

namespace kr::test {

inline constexpr const char* left_labels_2 = "  0 10 20 30 40 50 60 70 80 90100110120130140150";
inline constexpr const char* right_labels_2 = "0  10 20 30 40 50 60 70 80 90 100110120130140150";

inline void open_graph_screen(gk::Kit& kit) {
  using namespace gk;
  kit.driver_loaded = true;
  if (const int mode = GETVIDEO(kit, 0); mode == 6 || mode == 7) {
    SETVIDEO(kit, mode);
    SETHIRES(kit, 0);
  }
  DATARESET(kit);
  LOADCSET(kit, 0, "standard.chr");
  LOADCSET(kit, 1, "small.chr");
  SETPAL(kit, 1, 0, 0);
  TIMEGRAPH(kit, 1250, 225, 5, 230, 2062, 0, 0, 0);
  LABELY(kit, 20, 223, 49, 3, 1, 0, 15, left_labels_2);
  LABELY(kit, 1275, 223, 49, 3, 1, 0, 15, right_labels_2);
  XYAXES(kit, 99, 225, 1152, 755, 0, 0, 88, 15);
  CLIPWIN(kit, 0, 0, 1348, 975);
  const char* left[] = {"From   :", "To     :", "Size   :", "Samples:", "Freq.  :"};
  const char* value[] = {"C:\\KR\\FROM", "N:\\TO", "1024000 Bytes", "500", "Continuous"};
  for (int i = 0; i < 5; ++i) {
    SAYSTRING(kit, 100, 181 - 30 * i, 17, 0, 15, left[i]);
    SAYSTRING(kit, 260, 181 - 30 * i, 17, 0, 11, value[i]);
  }
  SAYSTRING(kit, 100, 31, 17, 0, 15, "Multi-File:");
  SAYSTRING(kit, 310, 31, 17, 0, 11, "Off");
  const char* names[] = {"Start  :", "Finish :", "Time   :", "E.T.R. :", "Sample :", "Status :"};
  for (int i = 0; i < 6; ++i) SAYSTRING(kit, 630, 181 - 30 * i, 1, 0, 15, names[i]);
  SAYSTRING(kit, 1000, 181, 1, 0, 14, "PgUp= +Y Scale");
  SAYSTRING(kit, 1000, 151, 1, 0, 14, "PgDn= -Y Scale");
  SAYSTRING(kit, 1000, 121, 1, 0, 14, "Esc =  Quit");
  SAYSTRING(kit, 1175, 1, 0, 0, 14, "Korvalen");
  SAYSTRING(kit, 675, 600, 64, 8, 14, "- X Axis = Number of Samples       -");
  SAYSTRING(kit, 675, 570, 64, 8, 14, "- Y Axis = Effective Transfer Rate -");
  SAYSTRING(kit, 100, 1, 1, 0, 12, "Start 01/02/25 at 10:00am -- Currently 01/02/25 09:59:00");
}

// The graph view's screen over a page of samples: the frame, the X labels on their grey
// boxes, the legend and the key legend, level 4's Y labels and the plot.
inline void open_view_screen(gk::Kit& kit, int samples) {
  using namespace gk;
  kit.driver_loaded = true;
  SETVIDEO(kit, GETVIDEO(kit, 0));
  SETHIRES(kit, 0);
  SETPAL(kit, 1, 0, 0);
  DATARESET(kit);
  for (int i = 0; i < samples; ++i) DATASTORE(kit, 5.0 * ((i * 53) % 600), 0, 0, 0);
  XYAXES(kit, 99, 225, 1152, 755, 2, 0, 88, 15);
  CLIPWIN(kit, 0, 0, 1348, 975);
  SAYSTRING(kit, 140, 151, 17, 0, 11, "File Name :KORVA1");
  SAYSTRING(kit, 140, 121, 17, 0, 11, "Run Date  :01/02/25");
  const char* keys[] = {"PgUp = +Y Scale", "PgDn = -Y Scale", "Right= +X Scale", "Left = -X Scale",
                        "Esc  = Quit"};
  for (int i = 0; i < 5; ++i) SAYSTRING(kit, 900, 151 - 30 * i, 1, 0, 14, keys[i]);
  SAYSTRING(kit, 1175, 1, 0, 0, 14, "Korvalen");
  CLRWIN(kit, 101, 226, 1249, 975);
  LABELY(kit, 20, 223, 49, 3, 1, 0, 15, "  0 40 80120160200240280320360400440480520560600640");
  LABELY(kit, 1275, 223, 49, 3, 1, 0, 15, "0  40 80 120160200240280320360400440480520560600640");
  DATAPC(kit, 25);
  CLIPWIN(kit, 0, 0, 1349, 975);
  CLRLINE(kit, 60, 181, 80);
  SAYSTRING(kit, 100, 181, 17, 8, 11, "1");
  SAYSTRING(kit, 675, 181, 17, 8, 11, "115");
  SAYSTRING(kit, 1250, 181, 17, 8, 11, "230");
  XYGRAPH(kit, 100, 225, 5, 0, 14);
}

// One sample's values in the legend and its point, as the run shows them.
inline void show_sample(gk::Kit& kit, int n, double etr) {
  using namespace gk;
  TIMEDATA(kit, static_cast<int>(etr) * 5, 0, 0, 0);
  SAYSTRING(kit, 790, 181, 1, 0, 11, "10:00:0" + std::to_string(n % 10));
  SAYSTRING(kit, 790, 151, 1, 0, 11, "10:00:1" + std::to_string(n % 10));
  CLRLINE(kit, 810, 121, 8);
  SAYSTRING(kit, 810, 121, 1, 0, 11, n % 2 ? "0.5" : "0.25");
  SAYSTRING(kit, 810, 91, 1, 0, 11, "     ");
  SAYSTRING(kit, 810, 91, 1, 0, 11, std::to_string(static_cast<int>(etr)));
  SAYSTRING(kit, 830, 61, 1, 0, 11, std::to_string(n));
  SAYSTRING(kit, 790, 31, 1, 0, 12, "Waiting");
  SAYSTRING(kit, 790, 31, 1, 0, 12, "Running");
}

}  // namespace kr::test
