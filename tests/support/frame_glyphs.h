// Whether a decoded sixel frame shows a text in a font, pixel for pixel: each character's
// cell holds the font's glyph from its top left, ink in the text's colour and the rest of
// the cell (a row under a font one row shorter than the cell) in its back colour.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/graphics/font.h"
#include "platform/text/cp437.h"
#include "tests/support/sixel_frame.h"

namespace kr::test {

// Empty when the frame shows text at cell (row, col), from 1; else the first difference.
inline std::string glyphs_differ(const SixelFrame& frame, const gk::BitmapFont& font, int row,
                                 int col, std::string_view text, int colour, int back) {
  for (size_t i = 0; i < text.size(); ++i) {
    const uint8_t* g = font.glyph(cp437::to_unicode(static_cast<uint8_t>(text[i])));
    if (g == nullptr) return "the font has no glyph for " + std::string(1, text[i]);
    const int left = (col - 1 + static_cast<int>(i)) * frame.cell_w;
    const int top = (row - 1) * frame.cell_h;
    int ink = 0;
    for (int y = 0; y < frame.cell_h; ++y)
      for (int x = 0; x < frame.cell_w; ++x) {
        const bool on = y < font.height && x < font.width && font.pixel(g, x, y);
        ink += on;
        const int want = on ? colour : back;
        if (left + x >= frame.width || top + y >= frame.height)
          return std::string(text) + " runs off the frame";
        if (const int got = frame.at(left + x, top + y); got != want)
          return std::string(text) + ": character " + std::to_string(i) + " ('" + text[i] +
                 "') pixel " + std::to_string(x) + "," + std::to_string(y) + " is " +
                 std::to_string(got) + ", not " + std::to_string(want);
      }
    if (text[i] != ' ' && ink < 2)
      return std::string(text) + ": character " + std::to_string(i) + " has no ink";
  }
  return "";
}

}  // namespace kr::test
