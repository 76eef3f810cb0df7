// A 16-colour raster: one palette number a pixel, row 0 at the top, and the colours the
// numbers stand for. The kit's screen is 1350 x 1000 pixels, one a kit unit.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kr::gk {

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};
using Palette = std::array<Rgb, 16>;

// A part of a raster in pixels: columns [x0, x1), rows [y0, y1), row 0 at the top.
struct PixRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
  int width() const { return x1 - x0; }
  int height() const { return y1 - y0; }
  bool operator==(const PixRect&) const = default;
  PixRect operator&(const PixRect& o) const {
    return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
  }
};

// The screen's colours (the sixteen PC colours), and ink on paper for printing: the
// background becomes white paper and every other colour a grey, the brighter on screen the
// darker on paper, so white text prints black.
Palette screen_palette();
Palette paper_palette();
Palette palette_of(int kit_palette);  // 1: screen, 0: paper

struct Raster {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;  // width * height palette numbers
  Palette palette = screen_palette();

  Raster() = default;
  Raster(int w, int h, uint8_t fill = 0) : width(w), height(h), pixels(size_t(w * h), fill) {}
  uint8_t at(int x, int y) const { return pixels[size_t(y * width + x)]; }
  void set(int x, int y, uint8_t c) {
    if (x >= 0 && y >= 0 && x < width && y < height) pixels[size_t(y * width + x)] = c;
  }
  PixRect whole() const { return {0, 0, width, height}; }
  bool operator==(const Raster&) const = default;
};

// The raster fitted to w x h pixels (a printer's page). Each new pixel takes the colour most
// of the pixels it stands for have, a colour other than the background winning over the
// background, so thin lines and small text stay when the picture shrinks.
Raster scaled(const Raster& r, int w, int h);

}  // namespace kr::gk
