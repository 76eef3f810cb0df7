#include "platform/graphics/display_list.h"

#include <algorithm>
#include <type_traits>

namespace kr::gk {
namespace {

Box points_box(const std::vector<Point>& pts) {
  Box b;
  // A line's pixels stand on its points and one unit below and left of them.
  for (const Point& p : pts) b = b | Box{p.x - 1.0, p.y - 1.0, p.x + 1.0, p.y + 1.0};
  return b;
}

template <class T>
T* find(std::vector<Op>& ops) {
  for (Op& op : ops)
    if (auto* t = std::get_if<T>(&op)) return t;
  return nullptr;
}

// A clear takes a text when it holds the text's start and its middle line: the legends
// are cleared by boxes a few units short of their character cells, as the glyphs stand
// inside them, and a legend line that runs on past the box it is cleared by goes whole
// rather than leave its end (or the tops of its glyphs) behind.
bool takes_text(const Box& b, const Text& t) {
  const Box tb = t.box();
  const double middle = (tb.y0 + tb.y1) / 2;
  return tb.x0 >= b.x0 - line_slack && tb.x0 < b.x1 && middle >= b.y0 && middle < b.y1;
}

}  // namespace

Box Text::box() const {
  return Box{x0, double(y), char_x(text.size()), double(y + char_height)} & clip;
}

Box Line::box() const {
  return points_box({a, b}) & clip;
}

Box Polyline::box() const {
  if (points.size() == 1) return points_box({points[0], lone_end(points[0])}) & clip;
  return points_box(points) & clip;
}

Box TimeGraph::box() const {
  std::vector<Point> pts;
  for (size_t i = 0; i < ys.size(); ++i) {
    if (!ys[i]) continue;
    pts.push_back({x_of(i), *ys[i]});
    if (lone(i)) pts.push_back(lone_end(pts.back()));
  }
  return points_box(pts) & clip;
}

Box extent(const Op& op) {
  return std::visit([](const auto& o) -> Box { return o.box(); }, op);
}

void DisplayList::add(Op op) {
  const Box b = extent(op);
  if (b.empty()) return;
  const bool opaque = std::holds_alternative<Text>(op);
  std::erase_if(ops_, [&](const Op& old) {
    if (old == op) return true;
    return opaque && !std::holds_alternative<TimeGraph>(old) && b.covers(extent(old));
  });
  damage_ = damage_ | b;
  ops_.push_back(std::move(op));
}

void DisplayList::clear(const Box& b) {
  if (b.empty()) return;
  damage_ = damage_ | b;
  if (TimeGraph* g = find<TimeGraph>(ops_);
      g && b.x0 - line_slack <= g->x_first() && b.x1 + line_slack > g->x_end) {
    // A point beyond the graph's clipping window shows where the window cuts its lines, so
    // it is taken at that edge: a clear of the whole plot takes every point.
    for (size_t i = 0; i < g->ys.size(); ++i) {
      if (!g->ys[i]) continue;
      const double y = std::max(g->clip.y0, std::min(double(*g->ys[i]), g->clip.y1 - 1));
      if (y >= b.y0 - line_slack && y < b.y1 + line_slack) g->ys[i].reset();
    }
  }
  std::erase_if(ops_, [&](const Op& old) {
    if (const auto* t = std::get_if<Text>(&old)) return takes_text(b, *t);
    return !std::holds_alternative<TimeGraph>(old) && b.covers(extent(old));
  });
  const bool hides = std::any_of(ops_.begin(), ops_.end(), [&](const Op& old) {
    return !std::holds_alternative<Clear>(old) && b.meets(extent(old));
  });
  if (hides) ops_.push_back(Clear{b});
}

void DisplayList::set_time_graph(const TimeGraph& g) {
  if (const TimeGraph* old = find<TimeGraph>(ops_)) damage_ = damage_ | old->box();
  std::erase_if(ops_, [](const Op& op) { return std::holds_alternative<TimeGraph>(op); });
  TimeGraph fresh = g;
  fresh.ys.clear();
  ops_.push_back(std::move(fresh));
}

bool DisplayList::add_point(int y, const Box& clip) {
  auto it = std::find_if(ops_.begin(), ops_.end(),
                         [](const Op& op) { return std::holds_alternative<TimeGraph>(op); });
  if (it == ops_.end()) return false;
  TimeGraph g = std::move(std::get<TimeGraph>(*it));
  const Box before = g.box();
  // Moved on top, the graph shows again where a later clear hid it.
  for (auto later = it + 1; later != ops_.end(); ++later)
    if (const auto* c = std::get_if<Clear>(&*later)) damage_ = damage_ | (c->area & before);
  ops_.erase(it);
  g.clip = clip;
  g.ys.push_back(y);
  const bool scrolled = g.ys.size() > static_cast<size_t>(g.count);
  if (scrolled) g.ys.pop_front();
  const size_t n = g.ys.size();
  // Filling, only the newest segment changes (with the stroke of a point that stood alone
  // before it, or of the newest standing alone); scrolling, every point moves.
  std::vector<Point> newest{{g.x_of(n - 1), y}, lone_end({g.x_of(n - 1), y})};
  if (n >= 2 && g.ys[n - 2]) {
    newest.push_back({g.x_of(n - 2), *g.ys[n - 2]});
    newest.push_back(lone_end(newest.back()));
  }
  const Box changed = points_box(newest) & clip;
  damage_ = damage_ | (scrolled ? before | g.box() : changed);
  ops_.push_back(std::move(g));
  return true;
}

const TimeGraph* DisplayList::time_graph() const {
  for (const Op& op : ops_)
    if (const auto* g = std::get_if<TimeGraph>(&op)) return g;
  return nullptr;
}

Box DisplayList::take_damage() {
  const Box d = damage_;
  damage_ = Box{};
  return d;
}

void DisplayList::reset() {
  ops_.clear();
  damage_ = whole_screen;
}

}  // namespace kr::gk
