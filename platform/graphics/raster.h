// A 16-colour raster: one palette number a pixel, row 0 at the top, and the colours the
// numbers stand for. The kit's screen is 1350 x 1000 pixels, one a kit unit.
#pragma once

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
  bool operator==(const Raster&) const = default;
};

// The raster fitted to w x h pixels. Each new pixel takes the colour most of the pixels
// it stands for have, a colour other than the background winning over the background, so
// thin lines and small text stay when the picture shrinks.
Raster scaled(const Raster& r, int w, int h);

}  // namespace kr::gk
