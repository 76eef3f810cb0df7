// The kit's two bitmap fonts: Terminus console fonts from Debian's console-setup-linux,
// converted into the program at build time (scripts/gen-kit-fonts.py), so nothing is read
// at run time. A glyph is `height` rows of `row_bytes` bytes, the leftmost pixel in the
// high bit of the first byte.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

namespace kr::gk {

struct BitmapFont {
  int width = 0, height = 0, row_bytes = 0;
  std::span<const char32_t> codes;     // sorted code points the font has
  std::span<const uint16_t> glyph_of;  // glyph number of each code point
  std::span<const uint8_t> bits;       // the glyphs, one after another

  // The glyph of u, or nullptr when the font has none.
  const uint8_t* glyph(char32_t u) const {
    const auto it = std::lower_bound(codes.begin(), codes.end(), u);
    if (it == codes.end() || *it != u) return nullptr;
    const size_t g = glyph_of[static_cast<size_t>(it - codes.begin())];
    return bits.data() + g * static_cast<size_t>(row_bytes * height);
  }
  // Whether pixel (col, row) of a glyph is set; row 0 is the top.
  bool pixel(const uint8_t* g, int col, int row) const {
    return (g[row * row_bytes + col / 8] >> (7 - col % 8)) & 1;
  }
};

// Character set 0 ("standard.chr"): bold, 14 x 28. Character set 1 ("small.chr"): 12 x 24.
const BitmapFont& standard_font();
const BitmapFont& small_font();

}  // namespace kr::gk
