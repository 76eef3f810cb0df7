#include "platform/graphics/pixel_render.h"

#include <cmath>
#include <cstdlib>

#include "platform/graphics/segments.h"
#include "platform/text/cp437.h"

namespace kr::gk {

const BitmapFont& font_of(int set) {
  return set == 1 ? small_font() : standard_font();
}

GlyphAt glyph_at(const Text& t, size_t i) {
  const BitmapFont& f = font_of(t.set);
  const int left = static_cast<int>(std::lround(t.char_x(i) + (char_width - f.width) / 2));
  const int top_y = t.y + (char_height - f.height) / 2 + f.height - 1;  // kit y of its top row
  return {left, raster_row(top_y)};
}

namespace {

class Painter {
 public:
  Painter(Raster& r, const Box& area) : r_(r), area_(area & whole_screen) {}

  void fill(const Box& b, uint8_t c) {
    const Box a = b & area_;
    if (a.empty()) return;
    for (int y = int(std::ceil(a.y0)); y < a.y1; ++y)
      for (int x = int(std::ceil(a.x0)); x < a.x1; ++x) r_.set(x, raster_row(y), c);
  }
  void pixel(int x, int y, uint8_t c, const Box& clip) {
    if (clip.contains(x, y) && area_.contains(x, y)) r_.set(x, raster_row(y), c);
  }

  void draw(const Text& t) {
    fill(t.box(), uint8_t(t.back));
    const BitmapFont& f = font_of(t.set);
    for (size_t i = 0; i < t.text.size(); ++i) {
      const uint8_t* g = f.glyph(cp437::to_unicode(static_cast<uint8_t>(t.text[i])));
      if (!g) continue;
      const GlyphAt at = glyph_at(t, i);
      for (int gy = 0; gy < f.height; ++gy)
        for (int gx = 0; gx < f.width; ++gx)
          if (f.pixel(g, gx, gy))
            pixel(at.px + gx, raster_row(at.row + gy), uint8_t(t.colour), t.clip);
    }
  }
  void draw(const Line& l) { segment(l.a, l.b, l.colour, l.clip); }
  void draw(const Polyline& p) {
    each_segment(p, [&](Point a, Point b) { segment(a, b, p.colour, p.clip); });
  }
  void draw(const TimeGraph& g) {
    each_segment(g, [&](Point a, Point b) { segment(a, b, g.colour, g.clip); });
  }
  void draw(const Clear& c) { fill(c.area, 0); }

 private:
  void segment(Point a, Point b, int colour, const Box& clip) {
    // Bresenham; a line far outside the screen is cut to it first, so the loop stays short.
    const Box bound{-4, -4, kit_width + 4.0, kit_height + 4.0};
    if (!cut(a, b, bound)) return;
    int x = a.x, y = a.y;
    const int dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
    const int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
    int err = dx + dy;
    for (;;) {
      for (int oy = -1; oy <= 0; ++oy)
        for (int ox = -1; ox <= 0; ++ox) pixel(x + ox, y + oy, uint8_t(colour), clip);
      if (x == b.x && y == b.y) break;
      const int e2 = 2 * err;
      if (e2 >= dy) err += dy, x += sx;
      if (e2 <= dx) err += dx, y += sy;
    }
  }
  // Liang-Barsky: the part of a-b inside box, rounded to whole units.
  static bool cut(Point& a, Point& b, const Box& box) {
    double t0 = 0, t1 = 1;
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double p[] = {-dx, dx, -dy, dy};
    const double q[] = {a.x - box.x0, box.x1 - a.x, a.y - box.y0, box.y1 - a.y};
    for (int i = 0; i < 4; ++i) {
      if (p[i] == 0) {
        if (q[i] < 0) return false;
        continue;
      }
      const double t = q[i] / p[i];
      if (p[i] < 0)
        t0 = std::max(t0, t);
      else
        t1 = std::min(t1, t);
      if (t0 > t1) return false;
    }
    const Point a0 = a;
    a = {int(std::lround(a0.x + t0 * dx)), int(std::lround(a0.y + t0 * dy))};
    b = {int(std::lround(a0.x + t1 * dx)), int(std::lround(a0.y + t1 * dy))};
    return true;
  }

  Raster& r_;
  Box area_;
};

}  // namespace

void render_pixels(const DisplayList& list, const Box& damage, Raster& raster) {
  Painter p(raster, damage);
  p.fill(damage, 0);
  for (const Op& op : list.ops()) std::visit([&](const auto& o) { p.draw(o); }, op);
}

Raster render_pixels(const DisplayList& list, int kit_palette) {
  Raster r(kit_width, kit_height);
  r.palette = palette_of(kit_palette);
  render_pixels(list, whole_screen, r);
  return r;
}

}  // namespace kr::gk
