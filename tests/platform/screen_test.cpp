#include "platform/screen/screen.h"

#include <gtest/gtest.h>

namespace kr {
namespace {

TEST(Screen, DoubleBoxWithShadowKeepsCharactersUnderTheShadow) {
  Screen s;
  s.clear(attr::base);
  s.put(3, 5, "xyz", attr::base);  // under the shadow's bottom row
  Rect r{1, 2, 3, 4};
  s.box(r, Frame::double_line, attr::pulldown);
  s.shadow(r);
  EXPECT_EQ(s.at(1, 2).ch, 0xC9);
  EXPECT_EQ(s.at(1, 5).ch, 0xBB);
  EXPECT_EQ(s.at(3, 2).ch, 0xC8);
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
  Screen::Saved saved = s.save(Rect{4, 8, 4, 12});
  s.box(Rect{4, 8, 3, 11}, Frame::single, 0x1F);
  s.shadow(Rect{4, 8, 3, 11});
  s.restore(saved);
  for (int r = 1; r <= Screen::rows; ++r)
    for (int c = 1; c <= Screen::cols; ++c) ASSERT_EQ(s.at(r, c), before.at(r, c)) << r << "," << c;
}

TEST(Screen, WritesPastTheEdgeAreDropped) {
  Screen s;
  s.put(25, 78, "abcdef", 0x17);
  EXPECT_EQ(s.text(25, 78, 3), "abc");
  s.put(26, 1, "x", 0x17);  // no crash, nothing written
  EXPECT_EQ(s.text(1, 1, 1), " ");
}

TEST(Screen, ScrollMovesRowsAndBlanksTheUncovered) {
  Screen s;
  for (int r = 1; r <= 3; ++r) s.put(r, 1, std::string(1, static_cast<char>('0' + r)), 0x07);
  s.scroll(Rect{1, 1, 3, 1}, 1, 0x07);
  EXPECT_EQ(s.text(1, 1, 1) + s.text(2, 1, 1) + s.text(3, 1, 1), "23 ");
  s.scroll(Rect{1, 1, 3, 1}, -1, 0x07);
  EXPECT_EQ(s.text(1, 1, 1) + s.text(2, 1, 1) + s.text(3, 1, 1), " 23");
}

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
  Screen::Saved upper = s.save(Rect{5, 5, 2, 4});
  s.push_layer(&upper);
  s.fill(Rect{5, 5, 2, 4}, 'U', 0x4F);

  s.put_beneath(5, 1, "abcdefghij");
  EXPECT_EQ(s.text(5, 1, 10), "abLLUUUUij");  // the windows stay whole
  EXPECT_EQ(s.at(5, 1).attr, 0x30);

  s.pop_layer(&upper);
  s.restore(upper);
  EXPECT_EQ(s.text(5, 1, 10), "abLLLLghij");
  s.pop_layer(&lower);
  s.restore(lower);
  EXPECT_EQ(s.text(5, 1, 10), "abcdefghij");
  EXPECT_EQ(s.at(5, 4).attr, 0x30);
}

}  // namespace
}  // namespace kr
