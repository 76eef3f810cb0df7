// The kit's coordinate space: x 0 to 1350 from the left, y 0 to 1000 from the bottom, in
// kit units. A kit character cell is 1350 / 80 units wide (the 80 columns of the text
// screen) and 30 high (the legend lines of the graph screens stand 30 apart).
#pragma once

#include <algorithm>

namespace kr::gk {

constexpr int kit_width = 1350, kit_height = 1000;
constexpr double char_width = kit_width / 80.0;  // 16.875
constexpr int char_height = 30;
// How far the height a Y label names lies under the height of the rate it stands for.
constexpr int label_under_rate = 2;
// A clear takes what lies within it to within two units: a line is two units wide, on and
// below-left of its points, and the points on the edges of the plot stand one unit outside
// the rectangle the procedures clear; the frame around it stands further out and stays.
constexpr double line_slack = 2;
// A point that no line joins is drawn as a stroke this long to its right (two sample steps
// of the graphs), so that it shows, even beside the frame where a first sample stands.
constexpr int lone_mark = 10;

// A box in kit units: [x0, x1) x [y0, y1). Empty when x1 <= x0 or y1 <= y0.
struct Box {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;

  bool empty() const { return x1 <= x0 || y1 <= y0; }
  bool operator==(const Box&) const = default;
  // The rectangle the kit's calls give as corners, both inclusive: (x1, y1) to (x2, y2).
  static Box corners(int xa, int ya, int xb, int yb) {
    return {static_cast<double>(std::min(xa, xb)), static_cast<double>(std::min(ya, yb)),
            std::max(xa, xb) + 1.0, std::max(ya, yb) + 1.0};
  }
  bool contains(double x, double y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
  bool covers(const Box& o) const {
    return o.x0 >= x0 - line_slack && o.x1 <= x1 + line_slack && o.y0 >= y0 - line_slack &&
           o.y1 <= y1 + line_slack;
  }
  bool meets(const Box& o) const {
    return !empty() && !o.empty() && o.x0 < x1 && x0 < o.x1 && o.y0 < y1 && y0 < o.y1;
  }
  Box operator&(const Box& o) const {
    return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
  }
  // The smallest box holding both (an empty box adds nothing).
  Box operator|(const Box& o) const {
    if (empty()) return o;
    if (o.empty()) return *this;
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
  }
};

constexpr Box whole_screen{0, 0, kit_width, kit_height};

struct Point {
  int x = 0, y = 0;
  bool operator==(const Point&) const = default;
};

// Where the stroke of a point that no line joins ends.
inline Point lone_end(Point a) {
  return {a.x + lone_mark, a.y};
}

}  // namespace kr::gk
