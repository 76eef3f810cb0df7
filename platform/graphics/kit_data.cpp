// The kit's data calls: the data series with its plot and statistics, and the time graph.
#include <algorithm>
#include <cmath>

#include "platform/graphics/kit.h"
#include "platform/graphics/kit_trace.h"

namespace kr::gk {
namespace {

constexpr size_t series_limit = 32'767;

// The height is clamped before rounding, so a huge value cannot overflow the int or the axis
// height callers add to it. At 40 per cent, 250 gives 100.
int scaled(const Kit& kit, double value) {
  const double h = value * kit.data_pc / 100.0;
  return static_cast<int>(std::lround(std::clamp(h, -1e6, 1e6)));
}

}  // namespace

void DATAPC(Kit& kit, double percent) {
  trace(kit, "DATAPC", percent);
  kit.data_pc = percent;
}

void DATARESET(Kit& kit) {
  trace(kit, "DATARESET");
  kit.series.clear();
}

void DATASTORE(Kit& kit, double value, int a, int b, int c) {
  trace(kit, "DATASTORE", value, a, b, c);
  // Once the limit is reached, further values are dropped silently, though the trace still shows
  // the call.
  if (kit.series.size() < series_limit) kit.series.push_back(value);
}

double GETMAX(Kit& kit) {
  trace(kit, "GETMAX");
  // Starting from 0 means a series of only negative values also answers 0.
  double m = 0;
  for (const double v : kit.series)
    if (std::isfinite(v)) m = std::max(m, v);
  return m;
}

void XYGRAPH(Kit& kit, int x, int y, int step, int style, int colour) {
  trace(kit, "XYGRAPH", x, y, step, style, colour);
  // Kept even for an empty series, since STATS takes its axis and left end from here.
  kit.series_origin = {x, y};
  Polyline p;
  p.colour = colour & 15;
  p.clip = kit.clip & kit.plot;
  for (size_t i = 0; i < kit.series.size(); ++i) {
    const double v = std::isfinite(kit.series[i]) ? kit.series[i] : 0;
    p.points.push_back({x + static_cast<int>(i) * step, y + scaled(kit, v)});
  }
  kit.list.add(std::move(p));
}

SeriesStats series_stats(const Kit& kit) {
  double sum = 0, squares = 0;
  int n = 0;
  for (const double v : kit.series)
    if (std::isfinite(v) && v > 0) sum += v, squares += v * v, ++n;
  if (n == 0) return {};
  const double mean = sum / n;
  // Mean of squares less square of mean: 2 and 4 give 10 - 9, so a deviation of 1. Rounding can
  // take nearly equal values just below 0, hence the max before the root.
  return {n, mean, std::sqrt(std::max(0.0, squares / n - mean * mean))};
}

void STATS(Kit& kit, int width, int deviations, int style, int colour) {
  trace(kit, "STATS", width, deviations, style, colour);
  const SeriesStats s = series_stats(kit);
  if (s.count == 0) return;
  const double mean = s.mean, sd = s.deviation;
  const Point o = kit.series_origin;
  const auto line = [&](double value, int c) {
    const int y = o.y + scaled(kit, value);
    // Only the left end is tested; the line's clip cuts the rest.
    if (y < o.y || !kit.clip.contains(o.x, y)) return;
    kit.list.add(Line{{o.x, y}, {o.x + width, y}, c & 15, kit.clip});
  };
  line(mean, colour);
  if (deviations != 0) {
    line(mean + sd, colour + 1);
    line(mean - sd, colour + 1);
  }
}

void TIMEGRAPH(Kit& kit, int x_end, int y_axis, int step, int count, int colour_code, int a, int b,
               int c) {
  trace(kit, "TIMEGRAPH", x_end, y_axis, step, count, colour_code, a, b, c);
  TimeGraph g;
  g.x_end = x_end;
  g.y_axis = y_axis;
  // At least one slot must remain, because add_point indexes the newest point after dropping the
  // oldest.
  g.step = std::max(1, step);
  g.count = std::max(1, count);
  g.colour = colour_code & 15;
  // A code of 2062 is colour 14 with joined points.
  g.joined = (colour_code & 2048) != 0;
  g.clip = kit.clip;
  kit.list.set_time_graph(g);
}

void TIMEDATA(Kit& kit, int value, int a, int b, int c) {
  trace(kit, "TIMEDATA", value, a, b, c);
  // The window passed here replaces the graph's own, so it cuts the older points too.
  if (const TimeGraph* g = kit.list.time_graph())
    kit.list.add_point(g->y_axis + scaled(kit, value), kit.clip & kit.plot);
}

}  // namespace kr::gk
