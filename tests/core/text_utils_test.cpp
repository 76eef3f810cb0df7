#include "core/text_utils.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/tester_fixture.h"

namespace kr::app {
namespace {

TEST(TextUtils, StrrevPutsABlankInFrontOfTheReversal) {
  EXPECT_EQ(STRREV("abc"), " cba");
  EXPECT_EQ(STRREV("ab  "), "   ba");
  EXPECT_EQ(STRREV(std::string(60, 'x')).size(), 50u);
}

TEST(TextUtils, LeftAndRightOfTheFirstSeparator) {
  EXPECT_EQ(LEFT_OF("abc", "\\"), "");
  EXPECT_EQ(RIGHT_OF("abc", "\\"), "abc");
  EXPECT_EQ(LEFT_OF("C:\\DIR\\X", "\\"), "C:");
  EXPECT_EQ(RIGHT_OF("C:\\DIR\\X", "\\"), "DIR\\X   ");
  EXPECT_EQ(RIGHT_OF("ab", "xyz"), "b ");  // starts at the separator's length
}

TEST(TextUtils, SubstringRules) {
  EXPECT_EQ(substring("hello", 0, 3), "");
  EXPECT_EQ(substring("hello", -2, 2), "lo");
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

// Open descriptors of the test process, to see that a test leaves none behind.
int open_files() {
  int n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
  return n;
}

class OpenFail : public test::TesterTest {};

TEST_F(OpenFail, OnlyAPlainFileThatOpensIsThere) {
  write("work/here.txt", "x");
  std::filesystem::create_directory(path("work/dir"));
  const int before = open_files();
  EXPECT_EQ(OPENFAIL(t().p.dos, "missing.txt"), 1);
  EXPECT_EQ(OPENFAIL(t().p.dos, "here.txt    "), 0);  // trailing blanks of a field
  EXPECT_EQ(OPENFAIL(t().p.dos, "C:\\work\\HERE.TXT"), 0);
  EXPECT_EQ(OPENFAIL(t().p.dos, "dir"), 1);
  EXPECT_EQ(open_files(), before);
}

}  // namespace
}  // namespace kr::app
