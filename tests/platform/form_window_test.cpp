#include <gtest/gtest.h>

#include "tests/support/form_test_rig.h"

namespace kr::form {
namespace {

class WindowTest : public FormTest {
 protected:
  // A screen where every cell differs from its neighbours in character and colour.
  void paint() {
    for (int r = 1; r <= Screen::rows; ++r)
      for (int c = 1; c <= Screen::cols; ++c)
        screen().at(r, c) =
            Cell{static_cast<char32_t>(U'a' + (r + c) % 26), static_cast<Attr>((r * 7 + c) % 128)};
  }
  void expect_screen(const Screen& want) {
    for (int r = 1; r <= Screen::rows; ++r)
      for (int c = 1; c <= Screen::cols; ++c)
        ASSERT_EQ(screen().at(r, c), want.at(r, c)) << "row " << r << " col " << c;
  }
};

struct FrameCase {
  Frame frame;
  char32_t tl, top, tr, side, bl, br;
};

TEST_F(WindowTest, DrawsTheFrameInsideTheShadow) {
  const FrameCase cases[] = {
      {Frame::double_line, U'╔', U'═', U'╗', U'║', U'╚', U'╝'},
      {Frame::single, U'┌', U'─', U'┐', U'│', U'└', U'┘'},
      {Frame::double_top, U'╒', U'═', U'╕', U'│', U'╘', U'╛'},
      {Frame::none, U' ', U' ', U' ', U' ', U' ', U' '},
  };
  for (const FrameCase& fc : cases) {
    screen().clear(attr::base);
    screen().put(8, 11, "under", attr::base);
    Window w(con, {.row = 5, .col = 10, .rows = 4, .cols = 6, .frame = fc.frame});
    // The frame is 3 x 5 at (5, 10); row 8 and column 15 are the shadow.
    EXPECT_EQ(screen().at(5, 10).ch, fc.tl);
    EXPECT_EQ(screen().at(5, 12).ch, fc.top);
    EXPECT_EQ(screen().at(5, 14).ch, fc.tr);
    EXPECT_EQ(screen().at(6, 10).ch, fc.side);
    EXPECT_EQ(screen().at(6, 14).ch, fc.side);
    EXPECT_EQ(screen().at(7, 10).ch, fc.bl);
    EXPECT_EQ(screen().at(7, 14).ch, fc.br);
    EXPECT_EQ(screen().at(6, 12), (Cell{' ', attr::pulldown}));
    for (int r = 5; r <= 7; ++r) EXPECT_TRUE(attrs_are(r, 10, 5, attr::pulldown)) << r;
    // Shadow: column 15 from row 6, row 8 from column 11; the characters stay.
    EXPECT_EQ(screen().at(5, 15).attr, attr::base);
    for (int r = 6; r <= 8; ++r) EXPECT_EQ(screen().at(r, 15).attr, attr::shadow) << r;
    EXPECT_EQ(screen().at(8, 10).attr, attr::base);
    EXPECT_TRUE(attrs_are(8, 11, 5, attr::shadow));
    EXPECT_EQ(chars(8, 11, 5), "under");
    EXPECT_EQ(screen().at(9, 11).attr, attr::base);
  }
}

TEST_F(WindowTest, WithoutShadowTheFrameTakesTheWholeSize) {
  screen().clear(attr::base);
  Window w(con, {.row = 2, .col = 3, .rows = 3, .cols = 4, .attr = 0x2F, .shadow = false});
  EXPECT_EQ(screen().at(2, 3).ch, U'╔');
  EXPECT_EQ(screen().at(4, 6).ch, U'╝');
  EXPECT_TRUE(attrs_are(4, 3, 4, 0x2F));
  EXPECT_EQ(screen().at(5, 4).attr, attr::base);
  EXPECT_EQ(screen().at(3, 7).attr, attr::base);
}

TEST_F(WindowTest, NestedWindowsGiveBackExactlyWhatWasUnder) {
  paint();
  screen().cursor = {3, 4, true};
  const Screen original = screen();
  {
    Window outer(con, {.row = 4, .col = 10, .rows = 10, .cols = 30});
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
  EXPECT_EQ(w.row(2), 12);
  EXPECT_EQ(w.col(10), 30);
  w.text(2, 10, "Save current results as:");
  w.text(3, 7, "C:\\", 0x1E);
  EXPECT_EQ(chars(12, 30, 24), "Save current results as:");
  EXPECT_TRUE(attrs_are(12, 30, 24, attr::error_box));
  EXPECT_EQ(chars(13, 27, 3), "C:\\");
  EXPECT_TRUE(attrs_are(13, 27, 3, 0x1E));
  w.blank(2, 10, 4);
  EXPECT_EQ(chars(12, 30, 12), "     current");
  EXPECT_TRUE(attrs_are(12, 30, 4, attr::error_box));
}

}  // namespace
}  // namespace kr::form
