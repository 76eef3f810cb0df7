// The straight pieces a polyline or the time graph is drawn as, for every renderer alike:
// each point joined to the next (the last one alone a point), and a time graph's points
// joined where both neighbours stand. A point nothing joins is a short stroke to its right
// (lone_mark), so that a series of one sample shows.
#pragma once

#include <cstddef>

#include "platform/graphics/display_list.h"

namespace kr::gk {

template <class Draw>
void each_segment(const Polyline& p, Draw&& draw) {
  if (p.points.size() == 1) {
    draw(p.points[0], lone_end(p.points[0]));
    return;
  }
  for (size_t i = 0; i < p.points.size(); ++i)
    draw(p.points[i], p.points[i + (i + 1 < p.points.size() ? 1 : 0)]);
}

template <class Draw>
void each_segment(const TimeGraph& g, Draw&& draw) {
  for (size_t i = 0; i < g.ys.size(); ++i) {
    if (!g.ys[i]) continue;
    const Point a{g.x_of(i), *g.ys[i]};
    const bool next = g.joined && i + 1 < g.ys.size() && g.ys[i + 1];
    draw(a, next ? Point{g.x_of(i + 1), *g.ys[i + 1]} : g.lone(i) ? lone_end(a) : a);
  }
}

}  // namespace kr::gk
