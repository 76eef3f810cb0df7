/*
 * Checks the mapping between code page 437 and Unicode in both directions, and what is shown
 * instead on terminals without Unicode. A fallback is a pair: a letter of the terminal's
 * line-drawing set, or 0 where there is none, and a plain ASCII character. The last test covers
 * the reordering of PC colour numbers into ANSI ones and back.
 */
#include "platform/text/cp437.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/terminal/ansi_colour.h"

namespace kr {
namespace {

TEST(Cp437, GlyphsAtTheirCodes) {
  const std::vector<std::pair<uint8_t, char32_t>> cases = {
      {0x00, U' '}, {0x01, U'☺'}, {0x10, U'►'}, {0x1F, U'▼'},      {'A', U'A'},  {0x7F, U'⌂'},
      {0x80, U'Ç'}, {0x82, U'é'}, {0x9E, U'₧'}, {0xB0, U'░'},      {0xB3, U'│'}, {0xBA, U'║'},
      {0xC4, U'─'}, {0xC9, U'╔'}, {0xCD, U'═'}, {0xD8, U'╪'},      {0xDB, U'█'}, {0xE1, U'ß'},
      {0xE6, U'µ'}, {0xF8, U'°'}, {0xFE, U'■'}, {0xFF, U'\u00A0'},
  };
  for (auto [code, u] : cases) EXPECT_EQ(cp437::to_unicode(code), u) << int(code);
}

// Code 0 is left out because it shows as a space, and a space must come back as 0x20. The set
// proves that no two of the other codes share a glyph, without which the way back would be
// ambiguous.
TEST(Cp437, EveryCodeButBlankComesBackFromItsGlyph) {
  std::set<char32_t> seen;
  for (int c = 1; c < 256; ++c) {
    char32_t u = cp437::to_unicode(static_cast<uint8_t>(c));
    EXPECT_TRUE(seen.insert(u).second) << "two codes show as U+" << std::hex << int(u);
    EXPECT_EQ(cp437::from_unicode(u), c) << c;
  }
  EXPECT_EQ(cp437::from_unicode(U' '), 0x20);
  // The Greek beta is accepted as a second spelling of 0xE1, whose own glyph is ß.
  EXPECT_EQ(cp437::from_unicode(U'β'), 0xE1);
  EXPECT_EQ(cp437::from_unicode(U'€'), std::nullopt);
  EXPECT_EQ(cp437::from_unicode(0), std::nullopt);
}

// Single and double lines share a line-drawing letter, so 0xC9 and 0xDA both give l. ASCII can
// still tell some apart, with = for 0xCD and - for 0xC4.
TEST(Cp437, FallbacksForTerminalsWithoutUnicode) {
  const std::vector<std::tuple<uint8_t, char, char>> cases = {
      // code, line drawing, ASCII
      {0xC9, 'l', '+'}, {0xBB, 'k', '+'}, {0xC8, 'm', '+'}, {0xBC, 'j', '+'}, {0xCD, 'q', '='},
      {0xBA, 'x', '|'}, {0xDA, 'l', '+'}, {0xC4, 'q', '-'}, {0xB3, 'x', '|'}, {0xC5, 'n', '+'},
      {0xDB, '0', '#'}, {0x10, '+', '>'}, {0x82, 0, 'e'},   {'A', 0, 'A'},    {0x00, 0, ' '},
  };
  for (auto [code, line, ascii] : cases) {
    EXPECT_EQ(cp437::line_drawing_letter(code), line) << int(code);
    EXPECT_EQ(cp437::ascii_fallback(code), ascii) << int(code);
  }
  // Whatever the code, the fallback must be printable, since a control character sent to the
  // terminal could move the cursor.
  for (int c = 0; c < 256; ++c) {
    char a = cp437::ascii_fallback(static_cast<uint8_t>(c));
    EXPECT_TRUE(a >= 0x20 && a < 0x7F) << c;
  }
}

// A character that the code page lacks has no code to fall back on and becomes a question mark.
TEST(Cp437, CellsShowOnTerminalsWithoutUnicodeByTheirCode) {
  const std::vector<std::tuple<char32_t, char, char>> cases = {
      // cell character, line drawing, ASCII
      {U'╔', 'l', '+'}, {U'│', 'x', '|'}, {U'ü', 0, 'u'},      {U'A', 0, 'A'},
      {U'⣿', 0, '?'},   {U'中', 0, '?'},  {U'\uFFFD', 0, '?'}, {U'€', 0, '?'},
  };
  for (auto [u, line, ascii] : cases) {
    const cp437::Fallback f = cp437::fallback_of(u);
    EXPECT_EQ(f.line, line) << int(u);
    EXPECT_EQ(f.ascii, ascii) << int(u);
  }
}

// PC and ANSI numbers swap the red and blue bits: 1 becomes 4 and 4 becomes 1. The bright bit, 8,
// stays, so 14, which is 8 + 6, becomes 8 + 3 = 11.
TEST(AnsiColour, PcColoursTakeTheirAnsiPlaces) {
  EXPECT_EQ(ansi::of_pc[1], 4);    // blue
  EXPECT_EQ(ansi::of_pc[4], 1);    // red
  EXPECT_EQ(ansi::of_pc[6], 3);    // brown shows as yellow
  EXPECT_EQ(ansi::of_pc[14], 11);  // yellow as bright yellow
  for (uint8_t pc = 0; pc < 16; ++pc) EXPECT_EQ(ansi::to_pc(ansi::of_pc[pc]), pc);
}

}  // namespace
}  // namespace kr
