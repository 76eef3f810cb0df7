/*
 * Checks how many terminal columns a character takes: one, two for wide East Asian characters and
 * emoji, none for combining or invisible ones, and -1 for controls and invalid code points.
 */
#include "platform/text/char_width.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/text/cp437.h"

namespace kr {
namespace {

TEST(CharWidth, ColumnsByKindOfCharacter) {
  const std::vector<std::pair<char32_t, int>> cases = {
      {U'a', 1},          {U'~', 1},      {U'\u00A0', 1}, {U'é', 1},      {U'Ω', 1},
      {U'ж', 1},          {U'\u2800', 1}, {U'⣿', 1},      {U'\uFFFD', 1}, {U'\u303F', 1},
      {U'中', 2},         {U'\u3000', 2}, {U'가', 2},     {U'Ａ', 2},     {U'\U0001F600', 2},
      {U'\U00020000', 2}, {U'\u0301', 0}, {U'\u200B', 0}, {U'\uFE0F', 0}, {U'\u1160', 0},
      {0x00, -1},         {0x1B, -1},     {0x7F, -1},     {0x9B, -1},     {0xD800, -1},
      {0x110000, -1},
  };
  for (auto [u, w] : cases) EXPECT_EQ(char_width(u), w) << "U+" << std::hex << int(u);
}

// The screen grid gives one column to a code, so a wider glyph would push the rest of its row
// aside. Even the control codes pass, because they map to pictures.
TEST(CharWidth, EveryCodePage437GlyphTakesOneColumn) {
  for (int c = 0; c < 256; ++c)
    EXPECT_EQ(char_width(cp437::to_unicode(static_cast<uint8_t>(c))), 1) << c;
}

}  // namespace
}  // namespace kr
