// The kit's drawing calls: texts, clears, lines, the axes frame and the Y labels.
#include <algorithm>

#include "platform/graphics/kit.h"
#include "platform/graphics/kit_trace.h"

namespace kr::gk {
namespace {

// The graph screens name their Y labels from 223, 2 units under the x axis at 225, a step of
// rate apart. Lifted 3 units, each label's middle stands one unit above its rate's height
// (within a pixel of the picture), and the lowest label's cell keeps clear of the texts
// under the axis (their cells reach 211).
constexpr int label_lift = 3;

Text make_text(const Kit& kit, int x, int y, int style, int back, int colour,
               std::string_view text) {
  Text t;
  t.style = style;
  t.set = style & 1;
  const double width = static_cast<double>(text.size()) * char_width;
  t.x0 = t.set == 1 ? x : x - width / 2;
  t.y = y;
  t.back = back & 15;
  t.colour = colour & 15;
  t.text = std::string(text);
  t.clip = kit.clip;
  return t;
}

void put_text(Kit& kit, Text t) {
  kit.text_end = {static_cast<int>(t.char_x(t.text.size()) + 0.5), t.y};
  kit.list.add(std::move(t));
}

}  // namespace

void SAYSTRING(Kit& kit, int x, int y, int style, int back, int colour, std::string_view text) {
  trace(kit, "SAYSTRING", x, y, style, back, colour, text);
  put_text(kit, make_text(kit, x, y, style, back, colour, text));
}

void CLRLINE(Kit& kit, int x, int y, int n) {
  trace(kit, "CLRLINE", x, y, n);
  if (n > 0) kit.list.clear({double(x), double(y), x + n * char_width, double(y + char_height)});
}

void CLRWIN(Kit& kit, int x1, int y1, int x2, int y2) {
  trace(kit, "CLRWIN", x1, y1, x2, y2);
  kit.list.clear(Box::corners(x1, y1, x2, y2) & whole_screen);
}

void CLIPWIN(Kit& kit, int x1, int y1, int x2, int y2) {
  trace(kit, "CLIPWIN", x1, y1, x2, y2);
  kit.clip = Box::corners(x1, y1, x2, y2) & whole_screen;
}

void DRAWLINE(Kit& kit, int x1, int y1, int x2, int y2, int style, int width, int colour) {
  trace(kit, "DRAWLINE", x1, y1, x2, y2, style, width, colour);
  kit.list.add(Line{{x1, y1}, {x2, y2}, colour & 15, kit.clip});
}

void XYAXES(Kit& kit, int x, int y, int w, int h, int style, int back, int ticks, int colour) {
  trace(kit, "XYAXES", x, y, w, h, style, back, ticks, colour);
  const Point corners[] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
  for (int i = 0; i < 4; ++i)
    kit.list.add(Line{corners[i], corners[(i + 1) % 4], colour & 15, kit.clip});
  const Box frame = Box::corners(x, y, x + w, y + h);
  kit.plot = {frame.x0 - line_slack, frame.y0 - line_slack, frame.x1 + line_slack,
              frame.y1 + line_slack};
}

void LABELY(Kit& kit, int x, int y, int step, int width, int style, int back, int colour,
            std::string_view labels) {
  trace(kit, "LABELY", x, y, step, width, style, back, colour, labels);
  if (width <= 0) return;
  for (size_t i = 0, k = 0; i < labels.size(); i += static_cast<size_t>(width), ++k) {
    const std::string_view label = labels.substr(i, static_cast<size_t>(width));
    // A label stands with its middle at the height it names, lifted by label_lift. One whose
    // height lies outside the clipping window is left out; one inside it is drawn whole,
    // on the screen, so the top label beside the frame shows as the others do.
    const int names = y + static_cast<int>(k) * step;
    Text t = make_text(kit, x, names - char_height / 2 + label_lift, style, back, colour, label);
    t.names_y = names;
    const Box whole{t.x0, double(t.y), t.char_x(label.size()), double(t.y + char_height)};
    const bool named_inside = t.clip.contains(t.x0, names) && t.clip.contains(whole.x1 - 1, names);
    t.clip = whole_screen;
    if (named_inside && (whole & whole_screen) == whole) put_text(kit, std::move(t));
  }
}

}  // namespace kr::gk
