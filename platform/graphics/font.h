// The kit's bitmap fonts: Debian's Terminus console fonts (console-setup-linux) in every
// size from 6 x 12 to 16 x 32, regular and bold, converted into the program at build time
// (scripts/gen-kit-fonts.py), so nothing is read at run time. A text is drawn in the
// largest font that fits its character cell: 16 x 32 in a picture's cell of 16.875 x 30
// pixels, the terminal's own size (6 x 12 in cells of 6 x 13, 10 x 20 in 10 x 20) on a
// terminal. A glyph is `height` rows of `row_bytes` bytes, the leftmost pixel in the high
// bit of the first byte.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

namespace kr::gk {

struct BitmapFont {
  int width = 0, height = 0, row_bytes = 0;
  // The first and last row with ink in any printable ASCII glyph: a cell as high as the
  // rows between them shows letters and digits whole.
  int ink_top = 0, ink_bottom = 0;
  bool bold = false;
  std::span<const char32_t> codes;     // sorted code points the font has
  std::span<const uint16_t> glyph_of;  // glyph number of each code point
  std::span<const uint8_t> bits;       // the glyphs, one after another

  int ink_height() const { return ink_bottom - ink_top + 1; }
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
  // The row of a cell `cell_height` high where the glyph's top row goes: centred, moved so
  // that the ink stays inside when the font is taller than the cell.
  int top_in(int cell_height) const {
    const int spare = cell_height - height;
    int top = spare >= 0 ? spare / 2 : -((1 - spare) / 2);  // rounded down
    top = std::max(top, -ink_top);
    return std::min(top, cell_height - 1 - ink_bottom);
  }
};

// Every font converted (generated source).
std::span<const BitmapFont> kit_fonts();

// The largest font, bold or regular, no wider than w and whose letters and digits fit in h
// (the tallest, then the widest); a regular one where no bold one fits; the smallest font
// when none fits. Character set 0 (standard) is drawn bold, set 1 (small) regular.
const BitmapFont& font_for_cell(bool bold, int w, int h);
inline bool bold_set(int set) {
  return set != 1;
}

}  // namespace kr::gk
