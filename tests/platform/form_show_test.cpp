/*
 * Checks that writing text, blanking a rectangle and hiding the cursor each change just that on
 * the screen, leaving colours and cursor position alone.
 */
#include <gtest/gtest.h>

#include "tests/support/form_test_rig.h"

namespace kr::form {
namespace {

class ShowTest : public FormTest {};

TEST_F(ShowTest, ShowAndBlankKeepTheColoursThere) {
  screen().clear(attr::base);
  screen().fill(Rect{23, 2, 1, 53}, 'x', attr::file_name_block);
  show(con, 23, 13, "RUN1.KRD");
  // Columns 12 and 21 frame the eight characters, so an x on both sides shows that nothing beyond
  // the name was written.
  EXPECT_EQ(chars(23, 12, 10), "xRUN1.KRDx");
  EXPECT_TRUE(attrs_are(23, 12, 10, attr::file_name_block));

  screen().fill(Rect{5, 5, 3, 4}, 'y', 0x4F);
  blank(con, Rect{5, 6, 2, 2});
  EXPECT_EQ(chars(5, 5, 4), "y  y");
  EXPECT_EQ(chars(6, 5, 4), "y  y");
  EXPECT_EQ(chars(7, 5, 4), "yyyy");
  for (int r = 5; r <= 7; ++r) EXPECT_TRUE(attrs_are(r, 5, 4, 0x4F)) << r;
}

TEST_F(ShowTest, HideCursorKeepsItsPlace) {
  screen().cursor = {4, 9, true};
  hide_cursor(con);
  EXPECT_FALSE(screen().cursor.visible);
  EXPECT_EQ(screen().cursor.row, 4);
  EXPECT_EQ(screen().cursor.col, 9);
}

}  // namespace
}  // namespace kr::form
