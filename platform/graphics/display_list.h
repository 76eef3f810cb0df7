// The graph screen as a list of drawing operations in kit units, in the order they were
// drawn: what the renderers (cells, pixels) replay. The list stays as small as the screen:
// an operation goes when a later one covers it (a clear, or an opaque text over it), and
// the time graph is one operation holding its last points. So a replay after a resize, and
// the memory, do not grow with a long run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/graphics/geometry.h"

namespace kr::gk {

// A text: code page 437 characters from (x0, y) rightwards, each one kit character cell,
// on a box of its background colour. `set` is the character set (0 standard, 1 small).
struct Text {
  double x0 = 0;
  int y = 0;
  int style = 0, back = 0, colour = 15, set = 0;
  std::string text;
  Box clip = whole_screen;
  // The height a Y label names, label_under_rate under the rate it stands for; the cell
  // layout puts the label on the row of that rate. Other texts name the height they stand on.
  std::optional<int> names_y;

  int named_height() const { return names_y.value_or(y); }
  Box box() const;
  // The left edge of character i.
  double char_x(size_t i) const { return x0 + static_cast<double>(i) * char_width; }
  bool operator==(const Text&) const = default;
};

struct Line {
  Point a, b;
  int colour = 15;
  Box clip = whole_screen;
  Box box() const;
  bool operator==(const Line&) const = default;
};

// A plotted series: its points joined by lines.
struct Polyline {
  std::vector<Point> points;
  int colour = 14;
  Box clip = whole_screen;
  Box box() const;
  bool operator==(const Polyline&) const = default;
};

// The time graph: `count` slots `step` units apart ending at x_end above the axis at
// y_axis. It fills from the left until `count` points stand, then scrolls: the newest
// point stays at x_end. A slot a clear has taken holds nothing.
struct TimeGraph {
  int x_end = 1250, y_axis = 225, step = 5, count = 230, colour = 14;
  bool joined = true;                 // points joined by lines (colour code + 2048)
  std::deque<std::optional<int>> ys;  // plotted heights, oldest first, at most count
  Box clip = whole_screen;

  int x_first() const { return x_end - (count - 1) * step; }
  int x_of(size_t i) const { return x_first() + static_cast<int>(i) * step; }
  // Whether point i stands with no point joined to it on either side.
  bool lone(size_t i) const {
    return joined && ys[i] && !(i > 0 && ys[i - 1]) && !(i + 1 < ys.size() && ys[i + 1]);
  }
  Box box() const;  // the points standing, clipped
  bool operator==(const TimeGraph&) const = default;
};

// An area cleared to the screen's background: it hides what was drawn before it.
struct Clear {
  Box area;
  Box box() const { return area; }
  bool operator==(const Clear&) const = default;
};

using Op = std::variant<Text, Line, Polyline, TimeGraph, Clear>;

Box extent(const Op& op);  // the part of the screen an operation may touch

class DisplayList {
 public:
  const std::vector<Op>& ops() const { return ops_; }

  // Adds a drawing; an earlier one it covers (the same line again, a text under an opaque
  // text) goes. A drawing wholly outside its clipping window is not kept.
  void add(Op op);
  // Clears a box: earlier drawings it covers go, the time graph loses the points within
  // it when the box spans the graph's width; the clear itself is kept only while it
  // still hides part of something.
  void clear(const Box& b);
  // Sets up the time graph afresh (no points); there is at most one.
  void set_time_graph(const TimeGraph& g);
  // Adds the next point of the time graph at height y (clipped by clip); the graph is
  // drawn on top of what is there. False without a time graph.
  bool add_point(int y, const Box& clip);
  const TimeGraph* time_graph() const;

  // The part of the screen changed since the last call: what a renderer must redraw.
  Box take_damage();
  void touch(const Box& b) { damage_ = damage_ | b; }
  // An empty screen (a new graph screen): everything is damaged.
  void reset();

 private:
  std::vector<Op> ops_;
  Box damage_;
};

}  // namespace kr::gk
