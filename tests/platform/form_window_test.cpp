/*
 * Opens framed windows on a painted or cleared screen and checks the frame, the shadow, positions
 * within the window and what comes back on closing. A window draws itself when constructed and
 * restores the cells and cursor it covered when closed or destroyed. Nested windows therefore have
 * to close in reverse order, which the scopes in the nesting test see to.
 */
#include <gtest/gtest.h>

#include "tests/support/form_test_rig.h"
#include "tests/support/screen_lines.h"

namespace kr::form {
namespace {

class WindowTest : public FormTest {
 protected:
  // A screen where every cell differs from its neighbours in character and colour.
  void paint() {
    // A step to the right changes the letter and the colour by 1, a step down the letter by 1 and
    // the colour by 7, so an area restored one cell off would show.
    for (int r = 1; r <= Screen::rows; ++r)
      for (int c = 1; c <= Screen::cols; ++c)
        screen().at(r, c) =
            Cell{static_cast<char32_t>(U'a' + (r + c) % 26), static_cast<Attr>((r * 7 + c) % 128)};
  }
  // A failed ASSERT returns from this helper but not from the test. It stops at the first wrong
  // cell instead of reporting the whole screen.
  void expect_screen(const Screen& want) {
    for (int r = 1; r <= Screen::rows; ++r)
      for (int c = 1; c <= Screen::cols; ++c)
        ASSERT_EQ(screen().at(r, c), want.at(r, c)) << "row " << r << " col " << c;
  }
};

TEST_F(WindowTest, DrawsTheFrameInsideTheShadow) {
  const struct {
    Frame frame;
    const char *top, *side, *bottom;
  } cases[] = {
      {Frame::double_line, "╔═══╗", "║   ║", "╚═══╝"},
      {Frame::single, "┌───┐", "│   │", "└───┘"},
      {Frame::double_top, "╒═══╕", "│   │", "╘═══╛"},
      {Frame::none, "     ", "     ", "     "},
  };
  for (const auto& fc : cases) {
    screen().clear(attr::base);
    // The word lies on row 8, columns 11 to 15, exactly under the bottom shadow, to show that the
    // shadow recolours characters and does not erase them.
    screen().put(8, 11, "under", attr::base);
    Window w(con, {.row = 5, .col = 10, .rows = 4, .cols = 6, .frame = fc.frame});
    // The frame is 3 x 5 at (5, 10); column 15 from row 6 and row 8 from column 11 are the
    // shadow, whose characters stay.
    const Rect around{5, 10, 5, 6};
    EXPECT_EQ(test::lines(screen(), around),
              (test::Lines{std::string(fc.top) + " ", std::string(fc.side) + " ",
                           std::string(fc.bottom) + " ", " under", "      "}));
    EXPECT_EQ(test::colours(screen(), around,
                            {{attr::pulldown, 'p'}, {attr::shadow, 's'}, {attr::base, 'b'}}),
              (test::Lines{"pppppb",  //
                           "ppppps", "ppppps", "bsssss", "bbbbbb"}));
  }
}

TEST_F(WindowTest, WithoutShadowTheFrameTakesTheWholeSize) {
  screen().clear(attr::base);
  Window w(con, {.row = 2, .col = 3, .rows = 3, .cols = 4, .attr = 0x2F, .shadow = false});
  EXPECT_EQ(screen().at(2, 3).ch, U'╔');
  EXPECT_EQ(screen().at(4, 6).ch, U'╝');
  EXPECT_TRUE(attrs_are(4, 3, 4, 0x2F));
  // Row 5 and column 7 are where a shadow would fall, just past the 3 x 4 frame.
  EXPECT_EQ(screen().at(5, 4).attr, attr::base);
  EXPECT_EQ(screen().at(3, 7).attr, attr::base);
}

TEST_F(WindowTest, NestedWindowsGiveBackExactlyWhatWasUnder) {
  paint();
  screen().cursor = {3, 4, true};
  const Screen original = screen();
  {
    Window outer(con, {.row = 4, .col = 10, .rows = 10, .cols = 30});
    // Moved after opening, so that closing has to bring back the earlier position, 3, 4, and not
    // this one.
    screen().cursor = {6, 12, true};
    outer.text(2, 2, "outer text");
    const Screen with_outer = screen();
    {
      // Overlaps the outer window and reaches past it, to the screen's right edge.
      Window inner(con, {.row = 8, .col = 30, .rows = 8, .cols = 51, .frame = Frame::single});
      screen().cursor = {9, 31, false};
      inner.text(2, 2, "inner");
      inner.close();
      expect_screen(with_outer);
      EXPECT_EQ(screen().cursor.row, 6);
      EXPECT_EQ(screen().cursor.col, 12);
      EXPECT_TRUE(screen().cursor.visible);
      screen().put(1, 1, "after", attr::plain);  // a second close must not undo this
      inner.close();
      EXPECT_FALSE(inner.is_open());
      EXPECT_EQ(chars(1, 1, 5), "after");
      // Puts back the five cells overwritten by the marker, or the comparison after the scope
      // would fail on them.
      for (int c = 1; c <= 5; ++c) screen().at(1, c) = with_outer.at(1, c);
    }  // the destructor of a closed window leaves the screen alone
    expect_screen(with_outer);
  }
  expect_screen(original);
  EXPECT_EQ(screen().cursor.row, 3);
  EXPECT_EQ(screen().cursor.col, 4);
  EXPECT_TRUE(screen().cursor.visible);
}

TEST_F(WindowTest, TextsAndBlanksAreWindowRelative) {
  screen().clear(attr::base);
  Window w(con, {.row = 11, .col = 21, .rows = 7, .cols = 42, .attr = attr::error_box});
  // Rows and columns in a window count from 1, frame included: row 2 of a window at row 11 is 11 +
  // 2 - 1 = 12.
  EXPECT_EQ(w.row(2), 12);
  EXPECT_EQ(w.col(10), 30);
  w.text(2, 10, "Save current results as:");
  w.text(3, 7, "C:\\", 0x1E);
  EXPECT_EQ(chars(12, 30, 24), "Save current results as:");
  EXPECT_TRUE(attrs_are(12, 30, 24, attr::error_box));
  EXPECT_EQ(chars(13, 27, 3), "C:\\");
  EXPECT_TRUE(attrs_are(13, 27, 3, 0x1E));
  w.blank(2, 10, 4);
  // Four cells from column 10 wipe out Save; the fifth blank is the space that followed it.
  EXPECT_EQ(chars(12, 30, 12), "     current");
  EXPECT_TRUE(attrs_are(12, 30, 4, attr::error_box));
}

}  // namespace
}  // namespace kr::form
