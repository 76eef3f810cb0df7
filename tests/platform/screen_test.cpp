#include "platform/screen/screen.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace kr {
namespace {

TEST(Screen, DoubleBoxWithShadowKeepsCharactersUnderTheShadow) {
  Screen s;
  s.clear(attr::base);
  s.put(3, 5, "xyz", attr::base);  // under the shadow's bottom row
  // Covers rows 1 to 3 and columns 2 to 5, so the shadow falls on column 6 and row 4, each
  // starting one cell in from the box's corner.
  Rect r{1, 2, 3, 4};
  s.box(r, Frame::double_line, attr::pulldown);
  s.shadow(r);
  EXPECT_EQ(s.at(1, 2).ch, U'╔');
  EXPECT_EQ(s.at(1, 5).ch, U'╗');
  EXPECT_EQ(s.at(3, 2).ch, U'╚');
  EXPECT_EQ(s.at(2, 3).attr, attr::pulldown);
  EXPECT_EQ(s.at(2, 6).attr, attr::shadow);  // right column, from the second row
  EXPECT_EQ(s.at(1, 6).attr, attr::base);
  EXPECT_EQ(s.at(4, 3).attr, attr::shadow);  // bottom row, from the second column
  EXPECT_EQ(s.at(4, 2).attr, attr::base);
}

TEST(Screen, RestoreGivesBackExactlyWhatWasSaved) {
  Screen s;
  s.put(5, 10, "under", 0x21);
  Screen before = s;
  // One row and one column larger than the box: the box ends at row 6, column 18, and its shadow
  // reaches row 7, column 19. Saving only the box's own area would leave the shadow behind after
  // the restore.
  Screen::Saved saved = s.save(Rect{4, 8, 4, 12});
  s.box(Rect{4, 8, 3, 11}, Frame::single, 0x1F);
  s.shadow(Rect{4, 8, 3, 11});
  s.restore(saved);
  for (int r = 1; r <= Screen::rows; ++r)
    for (int c = 1; c <= Screen::cols; ++c) ASSERT_EQ(s.at(r, c), before.at(r, c)) << r << "," << c;
}

TEST(Screen, WritesPastTheEdgeAreDropped) {
  Screen s;
  // Only columns 78 to 80 exist here, so "abc" lands and "def" is lost.
  s.put(25, 78, "abcdef", 0x17);
  EXPECT_EQ(s.text(25, 78, 3), "abc");
  s.put(26, 1, "x", 0x17);  // no crash, nothing written
  EXPECT_EQ(s.text(1, 1, 1), " ");
}

TEST(Screen, ScrollMovesRowsAndBlanksTheUncovered) {
  Screen s;
  for (int r = 1; r <= 3; ++r) s.put(r, 1, std::string(1, static_cast<char>('0' + r)), 0x07);
  // A positive count moves rows up, a negative one down. The second scroll starts from "23 ", so
  // its blank last row drops out and a new blank enters at the top.
  s.scroll(Rect{1, 1, 3, 1}, 1, 0x07);
  EXPECT_EQ(s.text(1, 1, 1) + s.text(2, 1, 1) + s.text(3, 1, 1), "23 ");
  s.scroll(Rect{1, 1, 3, 1}, -1, 0x07);
  EXPECT_EQ(s.text(1, 1, 1) + s.text(2, 1, 1) + s.text(3, 1, 1), " 23");
}

TEST(Screen, CodePage437TextIsHeldAsTheCharactersItShows) {
  // Every way of putting code page 437 puts the same characters: box corners, the pointer,
  // a letter past 0x7F, the small square.
  const std::string text = "\xC9\xBB\x10\x81\xFE";
  const std::u32string shown = U"╔╗►ü■";
  Screen::Saved window;
  const std::vector<std::pair<const char*, std::function<void(Screen&)>>> ways = {
      {"put", [&](Screen& s) { s.put(3, 4, text, 0x1F); }},
      {"put_chars", [&](Screen& s) { s.put_chars(3, 4, text); }},
      {"put_beneath", [&](Screen& s) { s.put_beneath(3, 4, text); }},
      {"fill",
       [&](Screen& s) {
         // `fill` takes one character code for a whole rectangle, so the string is laid out as 1
         // by 1 rectangles. The cast keeps bytes above 0x7F from turning negative where `char` is
         // signed.
         for (size_t i = 0; i < text.size(); ++i)
           s.fill(Rect{3, 4 + static_cast<int>(i), 1, 1}, static_cast<uint8_t>(text[i]), 0x1F);
       }},
  };
  for (const auto& [name, put] : ways) {
    Screen s;
    put(s);
    for (size_t i = 0; i < shown.size(); ++i)
      EXPECT_EQ(s.at(3, 4 + static_cast<int>(i)).ch, shown[i]) << name << " " << i;
    // Reads columns 3 to 9 while the text fills 4 to 8, so the blanks at both ends show that
    // nothing spilled over.
    EXPECT_EQ(s.text(3, 3, 7), " ╔╗►ü■ ") << name;
  }
  Screen s;
  s.box(Rect{1, 1, 3, 3}, Frame::single, 0x1F);
  EXPECT_EQ(s.text(1, 1, 3) + s.text(2, 1, 3) + s.text(3, 1, 3), "┌─┐│ │└─┘");
}

TEST(Screen, RenderersPutAnyCharacterOfOneColumn) {
  Screen s;
  s.put_unicode(2, 5, U"\u2801\u28FF", 0x0A);
  s.put_utf8(3, 5, "\u2847x", 0x0B);
  EXPECT_EQ(s.at(2, 5), (Cell{U'\u2801', 0x0A}));
  EXPECT_EQ(s.at(2, 6), (Cell{U'\u28FF', 0x0A}));
  EXPECT_EQ(s.at(3, 5), (Cell{U'\u2847', 0x0B}));
  EXPECT_EQ(s.at(3, 6), (Cell{U'x', 0x0B}));
  EXPECT_EQ(s.text(2, 5, 2), "\u2801\u28FF");
  s.put_unicode(1, 80, U"ab", 0x0A);  // past the edge, dropped
  EXPECT_EQ(s.at(1, 80).ch, U'a');
}

TEST(Screen, WhatIsNotOneColumnWideBecomesThePlaceholderInItsOwnCell) {
  // A wide character, a combining accent, a control code: each takes one cell and shows the
  // placeholder, so the characters after it keep their columns.
  struct Case {
    const char* what;
    std::function<void(Screen&)> put;
  } cases[] = {
      {"unicode", [](Screen& s) { s.put_unicode(4, 10, U"a\u4E2Db\u0301c\x1B", 0x1E); }},
      {"utf8", [](Screen& s) { s.put_utf8(4, 10, "a\u4E2Db\u0301c\x1B", 0x1E); }},
      {"ill-formed utf8",
       [](Screen& s) {
         // The literal is split because a hex escape would otherwise swallow the following "b" or
         // "c" as another digit. 0xFF can start no sequence, E4 B8 is cut short by "b"'s successor
         // "c", and 0x80 is a stray continuation byte: one placeholder each.
         s.put_utf8(4, 10,
                    "a\xFF"
                    "b\xE4\xB8"
                    "c\x80",
                    0x1E);
       }},
  };
  // Six cells, columns 10 to 15, which the brackets at 9 and 16 enclose; a character taking two
  // cells or none would shift the rest.
  const std::u32string want = U"a\uFFFDb\uFFFDc\uFFFD";
  for (const Case& c : cases) {
    Screen s;
    s.put(4, 9, "[", 0x07);
    s.put(4, 16, "]", 0x07);
    c.put(s);
    for (size_t i = 0; i < want.size(); ++i)
      EXPECT_EQ(s.at(4, 10 + static_cast<int>(i)), (Cell{want[i], 0x1E})) << c.what << " " << i;
    EXPECT_EQ(s.at(4, 9), (Cell{U'[', 0x07})) << c.what;
    EXPECT_EQ(s.at(4, 16), (Cell{U']', 0x07})) << c.what;
  }
  EXPECT_EQ(placeholder, U'\uFFFD');
  EXPECT_EQ(one_column(U'\u4E2D'), placeholder);
  EXPECT_EQ(one_column(U'\u28FF'), U'\u28FF');
}

TEST(Screen, WindowsKeepAndGiveBackUnicodeCells) {
  Screen s;
  s.put_unicode(6, 3, U"\u2801\u2802\u2804\u2808", 0x0A);
  const Screen before = s;
  Screen::Saved under = s.save(Rect{5, 2, 3, 4});
  // The layer is registered by address, so `under` must stay alive and in place until it is
  // popped.
  s.push_layer(&under);
  s.box(Rect{5, 2, 3, 4}, Frame::double_line, 0x1F);
  // Column 5 is the window's right border. The screen keeps showing the border while the new
  // character goes into `under`, taking the attribute already held there.
  s.put_beneath(6, 5, "\xB3");  // beneath the window, into what it gives back
  EXPECT_EQ(s.text(6, 2, 4), "║  ║");
  s.pop_layer(&under);
  s.restore(under);
  EXPECT_EQ(s.text(6, 3, 4), "\u2801\u2802│\u2808");
  for (int c : {3, 4, 6}) EXPECT_EQ(s.at(6, c), before.at(6, c)) << c;
  EXPECT_EQ(s.at(6, 5), (Cell{U'│', 0x0A}));
}

// "ab" in 5 leaves three blanks; half of that rounds up, giving two before and one after.
TEST(Centred, LeadingBlanksFollowTheRoundedHalf) {
  EXPECT_EQ(centred("ab", 5), "  ab ");
  EXPECT_EQ(centred("  ab  ", 6), "  ab  ");
  EXPECT_EQ(centred("", 3), "   ");
}

}  // namespace
}  // namespace kr

namespace kr {
namespace {

TEST(Screen, WritesBeneathOpenWindowsShowWhenTheyClose) {
  Screen s;
  s.put(5, 1, "..........", 0x30);
  Screen::Saved lower = s.save(Rect{4, 3, 3, 4});
  s.push_layer(&lower);
  s.fill(Rect{4, 3, 3, 4}, 'L', 0x1F);
  // Overlaps the lower window in columns 5 and 6 of row 5, so what is saved here includes that
  // window's "L" cells.
  Screen::Saved upper = s.save(Rect{5, 5, 2, 4});
  s.push_layer(&upper);
  s.fill(Rect{5, 5, 2, 4}, 'U', 0x4F);

  // Each character goes to the lowest level at its column: a, b, i and j to the screen, c to f
  // into `lower`, g and h into `upper`.
  s.put_beneath(5, 1, "abcdefghij");
  EXPECT_EQ(s.text(5, 1, 10), "abLLUUUUij");  // the windows stay whole
  EXPECT_EQ(s.at(5, 1).attr, 0x30);

  // Windows close newest first. Columns 5 and 6 return to "L" here, and "ef" appears only once
  // `lower` is restored.
  s.pop_layer(&upper);
  s.restore(upper);
  EXPECT_EQ(s.text(5, 1, 10), "abLLLLghij");
  s.pop_layer(&lower);
  s.restore(lower);
  EXPECT_EQ(s.text(5, 1, 10), "abcdefghij");
  EXPECT_EQ(s.at(5, 4).attr, 0x30);
}

// A window's shadow shows the characters beneath it: one written there while it is open
// shows at once, in the shadow's colour; one under the window's frame or inside it waits
// for the window to close.
TEST(Screen, WritesBeneathAShadowShowThroughIt) {
  Screen s;
  s.put(5, 1, "..........", 0x30);
  s.put(6, 1, "..........", 0x30);
  Screen::Saved under = s.save(Rect{4, 3, 3, 4});  // framed 4..5 x 3..5, shadow col 6, row 6
  under.shadowed = true;
  s.push_layer(&under);
  s.fill(Rect{4, 3, 2, 3}, 'W', 0x1F);
  s.shadow(Rect{4, 3, 2, 3});
  s.put_beneath(5, 1, "abcdefghij");
  s.put_beneath(6, 1, "ABCDEFGHIJ");
  EXPECT_EQ(s.text(5, 1, 10), "abWWWfghij");  // column 6 is shadow
  EXPECT_EQ(s.text(6, 1, 10), "ABCDEFGHIJ");  // the shadow's row, and the corner before it
  EXPECT_EQ(s.at(5, 6).attr, attr::shadow);
  EXPECT_EQ(s.at(6, 4).attr, attr::shadow);
  s.pop_layer(&under);
  s.restore(under);
  EXPECT_EQ(s.text(5, 1, 10), "abcdefghij");
  EXPECT_EQ(s.text(6, 1, 10), "ABCDEFGHIJ");
  EXPECT_EQ(s.at(5, 6).attr, 0x30);
}

}  // namespace
}  // namespace kr
