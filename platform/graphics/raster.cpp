/*
 * Supplies the 16-colour palettes for screen and paper and resizes rasters. The paper palette is
 * derived from the screen one by index, so the same pixels serve both. Scaling works on colour
 * indexes and never blends, so its output needs no new colours.
 */
#include "platform/graphics/raster.h"

#include <algorithm>

namespace kr::gk {

Palette screen_palette() {
  return {{{0, 0, 0},
           {0, 0, 170},
           {0, 170, 0},
           {0, 170, 170},
           {170, 0, 0},
           {170, 0, 170},
           {170, 85, 0},
           {170, 170, 170},
           {85, 85, 85},
           {85, 85, 255},
           {85, 255, 85},
           {85, 255, 255},
           {255, 85, 85},
           {255, 85, 255},
           {255, 255, 85},
           {255, 255, 255}}};
}

Palette paper_palette() {
  Palette p = screen_palette();
  for (size_t i = 0; i < p.size(); ++i) {
    const Rgb c = p[i];
    // Light colours turn dark on paper: white (15) becomes 0 and yellow (14) 20. Blue (1) would
    // become 236 but is held at 160.
    const int light = (299 * c.r + 587 * c.g + 114 * c.b) / 1000;
    // Keep the faintest ink visible: no colour prints lighter than a mid grey.
    const auto grey = static_cast<uint8_t>(i == 0 ? 255 : std::min(160, 255 - light));
    p[i] = {grey, grey, grey};
  }
  return p;
}

Palette palette_of(int kit_palette) {
  return kit_palette == 0 ? paper_palette() : screen_palette();
}

Raster scaled(const Raster& r, int w, int h) {
  Raster out(w, h);
  out.palette = r.palette;
  if (r.width == 0 || r.height == 0) return out;
  for (int y = 0; y < h; ++y) {
    const int sy0 = int(int64_t(y) * r.height / h);
    // At least one source row is read even when enlarging, where both ends can round to the same
    // row. The 64-bit products keep large sizes from overflowing.
    const int sy1 = std::max(sy0 + 1, int(int64_t(y + 1) * r.height / h));
    for (int x = 0; x < w; ++x) {
      const int sx0 = int(int64_t(x) * r.width / w);
      const int sx1 = std::max(sx0 + 1, int(int64_t(x + 1) * r.width / w));
      std::array<int, 16> count{};
      for (int sy = sy0; sy < sy1; ++sy)
        for (int sx = sx0; sx < sx1; ++sx) ++count[r.at(sx, sy) & 15];
      // Colour 0 wins only when nothing else is in the block, so one pixel of 15 among eight of 0
      // gives 15 and thin lines survive. On a tie the lower index stays.
      int best = 0;
      for (int c = 1; c < 16; ++c)
        if (count[c] > 0 && (best == 0 || count[c] > count[best])) best = c;
      out.set(x, y, uint8_t(best));
    }
  }
  return out;
}

}  // namespace kr::gk
