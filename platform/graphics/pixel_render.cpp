#include "platform/graphics/pixel_render.h"

#include <cmath>
#include <cstdlib>

#include "platform/graphics/later_clears.h"
#include "platform/graphics/segments.h"
#include "platform/graphics/text_place.h"
#include "platform/text/cp437.h"

namespace kr::gk {
namespace {

const PixelLayout& picture_layout() {
  static const PixelLayout layout = PixelLayout::picture();
  return layout;
}

// The pixels of a character of a text: its cell, and the top left of its glyph.
struct GlyphAt {
  PixRect cell;
  int px = 0, row = 0;
};

GlyphAt picture_glyph(const Text& t, size_t i, const BitmapFont& f) {
  GlyphAt g;
  // The pixels whose kit points lie in the character's kit cell.
  g.cell = {static_cast<int>(std::ceil(t.char_x(i))), kit_height - char_height - t.y,
            static_cast<int>(std::ceil(t.char_x(i + 1))), kit_height - t.y};
  g.px = static_cast<int>(std::lround(t.char_x(i) + (char_width - f.width) / 2));
  g.row = g.cell.y0 + f.top_in(char_height);
  return g;
}

// The middle of the ink of the digits in a glyph of f, in rows from the glyph's top.
double digits_middle(const BitmapFont& f) {
  const uint8_t* g = f.glyph(U'0');
  int first = -1, last = -1;
  for (int r = 0; g && r < f.height; ++r)
    for (int c = 0; c < f.width; ++c)
      if (f.pixel(g, c, r)) {
        if (first < 0) first = r;
        last = r;
        break;
      }
  if (first < 0) return (f.ink_top + f.ink_bottom) / 2.0;
  return (first + last) / 2.0;
}

GlyphAt cell_glyph(const PixelLayout& lay, const Text& t, Placed p, size_t i, const BitmapFont& f) {
  GlyphAt g;
  const int x = (p.col + static_cast<int>(i)) * lay.cell_w;
  int y = p.row * lay.cell_h;
  g.row = y + f.top_in(lay.cell_h);
  if (t.names_y) {
    // A Y label stands at the pixel height of its rate, not on its text row: the middle of
    // its digits on the middle of a line drawn at that height.
    const double line_middle = lay.row(*t.names_y + label_under_rate) + (lay.line_width - 1) / 2.0;
    g.row = static_cast<int>(std::lround(line_middle - digits_middle(f)));
    y = g.row - f.top_in(lay.cell_h);
  }
  g.cell = {x, y, x + lay.cell_w, y + lay.cell_h};
  g.px = x + (lay.cell_w - f.width) / 2;
  return g;
}

bool inside(const Box& b, const Box& clip) {
  return b.x0 >= clip.x0 && b.x1 <= clip.x1 && b.y0 >= clip.y0 && b.y1 <= clip.y1;
}

// Liang-Barsky: the part of a-b inside box, rounded to whole units.
bool cut(Point& a, Point& b, const Box& box) {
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

class Painter {
 public:
  Painter(const std::vector<Op>& ops, const PixelLayout& lay, Raster& r, const PixRect& area)
      : ops_(ops), lay_(lay), r_(r), area_(area & r.whole()), clears_(ops) {}

  void run() {
    if (area_.empty()) return;
    for (int y = area_.y0; y < area_.y1; ++y)
      std::fill_n(r_.pixels.begin() + (y * r_.width + area_.x0), area_.width(), uint8_t(0));
    if (lay_.on_cells) placed_ = place_texts(ops_, lay_.grid, clears_);
    for (index_ = 0; index_ < ops_.size(); ++index_)
      std::visit([this](const auto& o) { draw(o); }, ops_[index_]);
  }

 private:
  void set(int x, int y, uint8_t c) {
    if (x >= area_.x0 && x < area_.x1 && y >= area_.y0 && y < area_.y1)
      r_.pixels[size_t(y * r_.width + x)] = c;
  }

  void draw(const Text& t) {
    const BitmapFont& f = lay_.font(t.set);
    const Placed p = lay_.on_cells ? placed_[index_] : Placed{};
    if (lay_.on_cells && p.row < 0) return;
    for (size_t i = 0; i < t.text.size(); ++i) {
      if (lay_.on_cells && !char_shows(t, i, index_, clears_)) continue;
      const GlyphAt g = lay_.on_cells ? cell_glyph(lay_, t, p, i, f) : picture_glyph(t, i, f);
      const PixRect cell = g.cell & area_;
      if (cell.empty()) continue;
      const uint8_t* bits = f.glyph(cp437::to_unicode(static_cast<uint8_t>(t.text[i])));
      const auto colour = uint8_t(t.colour), back = uint8_t(t.back);
      // In a picture a clip or a clear may cover part of a character: then each pixel is
      // tested at its kit point.
      const Box kit_cell{t.char_x(i), double(t.y), t.char_x(i + 1), double(t.y + char_height)};
      const bool each =
          !lay_.on_cells && (!inside(kit_cell, t.clip) || clears_.meet(kit_cell, index_));
      for (int y = cell.y0; y < cell.y1; ++y) {
        uint8_t* row = r_.pixels.data() + size_t(y * r_.width);
        const int gy = y - g.row;
        const bool glyph_row = bits && gy >= 0 && gy < f.height;
        for (int x = cell.x0; x < cell.x1; ++x) {
          if (each &&
              (!t.clip.contains(x, raster_row(y)) || clears_.hide(x, raster_row(y), index_)))
            continue;
          const int gx = x - g.px;
          row[x] = glyph_row && gx >= 0 && gx < f.width && f.pixel(bits, gx, gy) ? colour : back;
        }
      }
    }
  }
  void draw(const Line& l) { segment(l.a, l.b, l.colour, l.clip); }
  void draw(const Polyline& p) {
    each_segment(p, [&](Point a, Point b) { segment(a, b, p.colour, p.clip); });
  }
  void draw(const TimeGraph& g) {
    each_segment(g, [&](Point a, Point b) { segment(a, b, g.colour, g.clip); });
  }
  void draw(const Clear&) {}  // its work is done by clears_

  void segment(Point a, Point b, int colour, const Box& clip) {
    // A line far outside the screen is cut to it first, so the walk stays short.
    const Box bound{-4, -4, kit_width + 4.0, kit_height + 4.0};
    if (!cut(a, b, bound)) return;
    const int ca = lay_.column(a.x), cb = lay_.column(b.x), ra = lay_.row(a.y), rb = lay_.row(b.y);
    const int w = lay_.line_width;
    if (std::max(ca, cb) < area_.x0 || std::min(ca, cb) - w >= area_.x1 ||
        std::max(ra, rb) + w < area_.y0 || std::min(ra, rb) >= area_.y1)
      return;
    const Box within = clip & whole_screen;
    const Box span{double(std::min(a.x, b.x)), double(std::min(a.y, b.y)), std::max(a.x, b.x) + 1.0,
                   std::max(a.y, b.y) + 1.0};
    if (within.contains(a.x, a.y) && within.contains(b.x, b.y) && !clears_.meet(span, index_)) {
      // Wholly shown: straight from pixel to pixel.
      pixel_line(ca, ra, cb, rb, uint8_t(colour));
      return;
    }
    // Walked in kit units, each step at most one pixel on (half a pixel on cells, where a
    // pixel stands for more than a unit), each point tested where it lies in the kit.
    int steps = std::max(std::abs(cb - ca), std::abs(rb - ra));
    if (lay_.on_cells) steps *= 2;
    for (int s = 0; s <= steps; ++s) {
      const double f = steps == 0 ? 0 : double(s) / steps;
      const double x = std::round(a.x + (b.x - a.x) * f), y = std::round(a.y + (b.y - a.y) * f);
      if (!within.contains(x, y) || clears_.hide(x, y, index_)) continue;
      dot(lay_.column(x), lay_.row(y), uint8_t(colour));
    }
  }
  // Bresenham.
  void pixel_line(int x, int y, int x1, int y1, uint8_t colour) {
    const int dx = std::abs(x1 - x), dy = -std::abs(y1 - y);
    const int sx = x < x1 ? 1 : -1, sy = y < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
      dot(x, y, colour);
      if (x == x1 && y == y1) break;
      const int e2 = 2 * err;
      if (e2 >= dy) err += dy, x += sx;
      if (e2 <= dx) err += dx, y += sy;
    }
  }
  // A line's pixel and, as wide as lines are, those left of it and below.
  void dot(int px, int py, uint8_t colour) {
    const int w = lay_.line_width;
    for (int oy = 0; oy < w; ++oy)
      for (int ox = 0; ox < w; ++ox) set(px - ox, py + oy, colour);
  }

  const std::vector<Op>& ops_;
  const PixelLayout& lay_;
  Raster& r_;
  PixRect area_;
  LaterClears clears_;
  std::vector<Placed> placed_;
  size_t index_ = 0;
};

}  // namespace

void render_pixels(const DisplayList& list, const PixelLayout& layout, const PixRect& area,
                   Raster& raster) {
  Painter(list.ops(), layout, raster, area).run();
}

Raster render_pixels(const DisplayList& list, const PixelLayout& layout) {
  Raster r(layout.width, layout.height);
  render_pixels(list, layout, r.whole(), r);
  return r;
}

void render_pixels(const DisplayList& list, const Box& damage, Raster& raster) {
  const PixelLayout& lay = picture_layout();
  render_pixels(list, lay, lay.damage_rect(damage), raster);
}

Raster render_pixels(const DisplayList& list, int kit_palette) {
  Raster r = render_pixels(list, picture_layout());
  r.palette = palette_of(kit_palette);
  return r;
}

}  // namespace kr::gk
