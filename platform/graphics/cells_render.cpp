/*
 * Repaints a rectangle of cells from the whole operation list. render_cells() turns the damaged
 * units into cells; Painter then blanks them, notes where the clears stand, gives each visible
 * text a row, and draws the operations in list order. A clear erases nothing itself: points and
 * characters that a later clear covers are skipped. Texts are placed even when they lie outside
 * the rectangle, so a partial repaint settles row clashes as a full one would.
 */
#include "platform/graphics/cells_render.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/segments.h"
#include "platform/terminal/cp437.h"

namespace kr::gk {
namespace {

struct CellRect {
  // The defaults make an empty rectangle, as the last row and column lie before the first.
  int r0 = 0, c0 = 0, r1 = -1, c1 = -1;  // inclusive
  bool has(int r, int c) const { return r >= r0 && r <= r1 && c >= c0 && c <= c1; }
};

// Where a text stands: its row and first column, or row -1 when nothing of it shows.
struct Placed {
  int row = -1, col = 0;
};

class Painter {
 public:
  Painter(const std::vector<Op>& ops, CellGrid& grid, CellRect area)
      : ops_(ops), grid_(grid), lay_{grid.rows, grid.cols}, area_(area) {}

  void run() {
    for (int r = std::max(0, area_.r0); r <= std::min(grid_.rows - 1, area_.r1); ++r)
      for (int c = std::max(0, area_.c0); c <= std::min(grid_.cols - 1, area_.c1); ++c) {
        grid_.at(r, c) = Cell{U' ', blank_attr};
        grid_.dots[size_t(r * grid_.cols + c)] = 0;
      }
    // Collected in ascending order, which the binary search in hidden() relies on.
    for (size_t i = 0; i < ops_.size(); ++i)
      if (std::holds_alternative<Clear>(ops_[i])) clears_.push_back(i);
    place_texts();
    for (index_ = 0; index_ < ops_.size(); ++index_)
      std::visit([this](const auto& o) { draw(o); }, ops_[index_]);
  }

 private:
  // Whether a later clear hides the point drawn by the current operation.
  bool hidden(double x, double y, size_t from) const {
    // Starts at the first clear after the operation: with clears at 3 and 9, operation 5 is tested
    // against 9 only.
    for (auto it = std::upper_bound(clears_.begin(), clears_.end(), from); it != clears_.end();
         ++it)
      if (std::get<Clear>(ops_[*it]).area.contains(x, y)) return true;
    return false;
  }
  // A character is judged by its centre, so it shows whole or not at all.
  bool shows(const Text& t, size_t i, size_t op) const {
    const double cx = t.char_x(i) + char_width / 2, cy = t.y + char_height / 2.0;
    return t.clip.contains(cx, cy) && !hidden(cx, cy, op);
  }

  void place_texts() {
    placed_.assign(ops_.size(), {});
    struct Taken {
      int row, c0, c1, y;
    };
    std::vector<Taken> taken;
    // Looks for an earlier text sharing a column on this row. With other_line set, texts whose y
    // differs by less than 20 count as the same line and don't clash.
    const auto clash = [&](int row, int c0, int c1, int y, bool other_line) -> const Taken* {
      for (const Taken& k : taken)
        if (k.row == row && c0 <= k.c1 && k.c0 <= c1 && (!other_line || std::abs(k.y - y) >= 20))
          return &k;
      return nullptr;
    };
    for (size_t i = 0; i < ops_.size(); ++i) {
      const auto* t = std::get_if<Text>(&ops_[i]);
      if (!t || t->text.empty()) continue;
      bool any = false;
      for (size_t k = 0; k < t->text.size() && !any; ++k) any = shows(*t, k, i);
      if (!any) continue;
      int row = lay_.text_row(t->named_height());
      const int c0 = lay_.text_col(t->x0), c1 = c0 + int(t->text.size()) - 1;
      if (const Taken* k = clash(row, c0, c1, t->y, true)) {
        // y grows upwards but rows count downwards: a text at y 100 clashing with one at y 130
        // tries the row below. If that row is off the grid or occupied there, it keeps its own
        // row.
        const int alt = row + (t->y < k->y ? 1 : -1);
        if (alt >= 0 && alt < grid_.rows && !clash(alt, c0, c1, t->y, false)) row = alt;
      }
      taken.push_back({row, c0, c1, t->y});
      placed_[i] = {row, c0};
    }
  }

  void draw(const Text& t) {
    const Placed p = placed_[index_];
    if (p.row < 0) return;
    for (size_t i = 0; i < t.text.size(); ++i) {
      const int c = p.col + int(i);
      if (!area_.has(p.row, c) || !grid_.inside(p.row, c) || !shows(t, i, index_)) continue;
      const char32_t u = cp437::to_unicode(static_cast<uint8_t>(t.text[i]));
      grid_.at(p.row, c) = Cell{u == 0 ? U' ' : one_column(u), make_attr(t.colour, t.back)};
      // Forgets the dots under the character, so a later line through this cell doesn't bring them
      // back.
      grid_.dots[size_t(p.row * grid_.cols + c)] = 0;
    }
  }
  void draw(const Line& l) { segment(l.a, l.b, l.colour, l.clip); }
  void draw(const Polyline& p) {
    each_segment(p, [&](Point a, Point b) { segment(a, b, p.colour, p.clip); });
  }
  void draw(const TimeGraph& g) {
    each_segment(g, [&](Point a, Point b) { segment(a, b, g.colour, g.clip); });
  }
  void draw(const Clear&) {}  // its work is done by hidden()

  void segment(Point a, Point b, int colour, const Box& clip) {
    // Two samples for each dot along the longer direction, so the line has no gaps: 10 dots across
    // and 4 down give 20 steps. Equal end dots give 0 steps and one sample, hence the guard on the
    // division below.
    const int steps = 2 * std::max(std::abs(lay_.dot_col(b.x) - lay_.dot_col(a.x)),
                                   std::abs(lay_.dot_row(b.y) - lay_.dot_row(a.y)));
    for (int s = 0; s <= steps; ++s) {
      const double f = steps == 0 ? 0 : double(s) / steps;
      const double x = std::round(a.x + (b.x - a.x) * f), y = std::round(a.y + (b.y - a.y) * f);
      if (!clip.contains(x, y) || hidden(x, y, index_)) continue;
      dot(lay_.dot_row(y), lay_.dot_col(x), colour);
    }
  }

  void dot(int drow, int dcol, int colour) {
    static constexpr uint8_t bit[2][4] = {{0x01, 0x02, 0x04, 0x40}, {0x08, 0x10, 0x20, 0x80}};
    // Dot row 9, dot column 5 falls in cell row 2, column 2, at inner row 1, inner column 1.
    const int r = drow / 4, c = dcol / 2;
    if (!area_.has(r, c) || !grid_.inside(r, c)) return;
    uint8_t& d = grid_.dots[size_t(r * grid_.cols + c)];
    // Adds to the dots already there, so crossing lines share a cell; the whole cell then takes
    // the colour of the latest one and keeps its background.
    d |= bit[dcol % 2][drow % 4];
    Cell& cell = grid_.at(r, c);
    cell = Cell{char32_t(0x2800 + d), make_attr(uint8_t(colour), bg_of(cell.attr))};
  }

  const std::vector<Op>& ops_;
  CellGrid& grid_;
  CellLayout lay_;
  CellRect area_;
  std::vector<Placed> placed_;
  std::vector<size_t> clears_;  // where the clears stand in the list
  size_t index_ = 0;
};

}  // namespace

void render_cells(const DisplayList& list, const Box& damage, CellGrid& grid) {
  if (damage.empty()) return;
  const CellLayout lay{grid.rows, grid.cols};
  // A text may sit a row off its own line and a column off its dots: one cell more around.
  CellRect area{lay.dot_row(damage.y1 - 1) / 4 - 1, lay.dot_col(damage.x0) / 2 - 1,
                lay.dot_row(damage.y0) / 4 + 1, lay.dot_col(damage.x1 - 1) / 2 + 1};
  // Text rows and dot rows are rounded differently, so the rectangle is widened to cover both.
  area.r0 = std::min(area.r0, lay.text_row(damage.y1 - 1) - 1);
  area.r1 = std::max(area.r1, lay.text_row(damage.y0) + 1);
  Painter(list.ops(), grid, area).run();
}

CellGrid render_cells(const DisplayList& list, int rows, int cols) {
  CellGrid grid(rows, cols);
  render_cells(list, whole_screen, grid);
  return grid;
}

}  // namespace kr::gk
