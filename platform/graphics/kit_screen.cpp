// The kit's screen and mode calls.
#include "platform/graphics/kit.h"
#include "platform/graphics/kit_trace.h"

namespace kr::gk {

namespace {
constexpr int text_mode = 6, graph_mode = 16;
}

bool terminal_can_graph(bool utf8, int colours, int rows, int cols) {
  return utf8 && colours >= 8 && rows >= 25 && cols >= 80;
}

int GETCHR(Kit& kit, int what) {
  trace(kit, "GETCHR", what);
  return what == 2 && kit.driver_loaded ? 1 : 0;
}

int GETVIDEO(Kit& kit, int page) {
  trace(kit, "GETVIDEO", page);
  if (!kit.driver_loaded) return 0;
  return kit.video_mode;
}

void SETVIDEO(Kit& kit, int mode) {
  trace(kit, "SETVIDEO", mode);
  // Only a return to text mode acts here; SETHIRES is what enters the graph screen.
  if (mode == text_mode) kit.video_mode = text_mode;
}

void SETHIRES(Kit& kit, int page) {
  trace(kit, "SETHIRES", page);
  kit.video_mode = graph_mode;
  // Empties the list, time graph included, and damages the whole screen. The data series and its
  // origin stay until DATARESET or the next XYGRAPH.
  kit.list.reset();
  kit.clip = whole_screen;
  kit.plot = whole_screen;
  kit.data_pc = 100;
  kit.palette = 1;
  kit.text_end = {};
}

void SETTEXT(Kit& kit) {
  trace(kit, "SETTEXT");
  kit.video_mode = text_mode;
}

int LOADCSET(Kit& kit, int set, std::string_view file) {
  trace(kit, "LOADCSET", set, file);
  // The set indexes the two names in char_sets, so any other number is refused with 1.
  if (set != 0 && set != 1) return 1;
  kit.char_sets[set] = std::string(file);
  return 0;
}

void SETPAL(Kit& kit, int palette, int a, int b) {
  trace(kit, "SETPAL", palette, a, b);
  kit.palette = palette == 0 ? 0 : 1;
  // The list itself is unchanged by a new palette, so without this no damage would tell a renderer
  // to redraw.
  kit.list.touch(whole_screen);  // every colour changes
}

}  // namespace kr::gk
