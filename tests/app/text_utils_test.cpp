/*
 * Pins the edge cases of the string helpers: positions count from 1, 0 means not found, and
 * results can carry padding blanks that callers have to expect.
 */
#include "shell/text_utils.h"

#include <gtest/gtest.h>

namespace kr::app {
namespace {

TEST(TextUtils, StrrevPutsABlankInFrontOfTheReversal) {
  EXPECT_EQ(STRREV("abc"), " cba");
  EXPECT_EQ(STRREV("ab  "), "   ba");
  // The result stops at 50 characters, the leading blank included.
  EXPECT_EQ(STRREV(std::string(60, 'x')).size(), 50u);
}

TEST(TextUtils, LeftAndRightOfTheFirstSeparator) {
  EXPECT_EQ(LEFT_OF("abc", "\\"), "");
  EXPECT_EQ(RIGHT_OF("abc", "\\"), "abc");
  EXPECT_EQ(LEFT_OF("C:\\DIR\\X", "\\"), "C:");
  // The result keeps the input's length: 8 characters from position 4 are five of text and three
  // blanks.
  EXPECT_EQ(RIGHT_OF("C:\\DIR\\X", "\\"), "DIR\\X   ");
  EXPECT_EQ(RIGHT_OF("ab", "xyz"), "b ");  // starts at the separator's length
}

TEST(TextUtils, SubstringRules) {
  EXPECT_EQ(substring("hello", 0, 3), "");
  EXPECT_EQ(substring("hello", -2, 2), "lo");
  // A start past the end falls back to the last character, which also explains the "b " from
  // RIGHT_OF above.
  EXPECT_EQ(substring("hello", 9, 2), "o ");
  EXPECT_EQ(substring("hello", 2, 0), "");
  EXPECT_EQ(substring("hello", 4, 5), "lo   ");
  EXPECT_EQ(find("l", "hello"), 3);
  EXPECT_EQ(find("z", "hello"), 0);
}

TEST(TextUtils, FileAndDirectoryPartOfAPath) {
  EXPECT_EQ(file_part("C:\\V1.0\\RUN1.KRD"), "RUN1.KRD");
  EXPECT_EQ(dir_part("C:\\V1.0\\RUN1.KRD"), "C:\\V1.0\\");
  EXPECT_EQ(file_part("C:RUN1"), "RUN1");
  EXPECT_EQ(file_part("RUN1"), "RUN1");
  EXPECT_EQ(dir_part("RUN1"), "");
}

}  // namespace
}  // namespace kr::app
