#include "platform/terminal/size_notice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kr {
namespace {

using Lines = std::vector<std::string>;

TEST(SizeNotice, FitsTheTerminalItIsShownOn) {
  struct Case {
    int cols, rows;
    Lines want;
  } cases[] = {
      {79, 25, {"Please make the terminal at least 80 x 25 (it is 79 x 25)."}},
      {58, 1, {"Please make the terminal at least 80 x 25 (it is 58 x 1)."}},
      {40, 10, {"Please make the terminal at least", "80 x 25 (it is 40 x 10)."}},
      {20, 10, {"Please make the", "terminal at least", "80 x 25 (it is", "20 x 10)."}},
      // A size is one word: it moves to a line of its own rather than break.
      {12, 10, {"Please make", "the terminal", "at least", "80 x 25", "(it is", "12 x 10)."}},
      {40, 1, {"At least 80 x 25 (it is 40 x 1)."}},
      {16, 3, {"At least 80 x 25", "(it is 16 x 3)."}},
      {16, 1, {"At least 80 x 25"}},
      {8, 24, {"Please", "make the", "terminal", "at least", "80 x 25", "(it is", "8 x 24)."}},
      {8, 4, {"At least", "80 x 25", "(it is", "8 x 4)."}},
      {8, 3, {"At least", "80 x 25"}},
      {7, 1, {"80 x 25"}},
      // Narrower than the size needed: as much of it as there is room for.
      {4, 2, {"80 x", "25"}},
      {3, 1, {"80"}},
      {0, 5, {}},
  };
  for (const Case& c : cases) {
    const Lines got = size_notice_lines(c.cols, c.rows);
    EXPECT_EQ(got, c.want) << c.cols << " x " << c.rows;
    EXPECT_LE(got.size(), static_cast<size_t>(std::max(c.rows, 0))) << c.cols << " x " << c.rows;
    for (const std::string& line : got)
      EXPECT_LE(line.size(), static_cast<size_t>(c.cols)) << c.cols << " x " << c.rows;
  }
}

// Every size a terminal may have gets lines inside it, and the size needed is never cut
// while the terminal has room for it.
TEST(SizeNotice, NeverCutsTheSizeNeededWhereItFits) {
  for (int cols = 1; cols < 80; ++cols)
    for (int rows = 1; rows < 26; ++rows) {
      const Lines got = size_notice_lines(cols, rows);
      ASSERT_FALSE(got.empty()) << cols << " x " << rows;
      ASSERT_LE(got.size(), static_cast<size_t>(rows)) << cols << " x " << rows;
      bool whole = false;
      for (const std::string& line : got) {
        ASSERT_LE(line.size(), static_cast<size_t>(cols)) << cols << " x " << rows;
        whole = whole || line.find("80 x 25") != std::string::npos;
      }
      EXPECT_EQ(whole, cols >= 7) << cols << " x " << rows;
    }
}

}  // namespace
}  // namespace kr
