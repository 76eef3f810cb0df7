/*
 * Pins the text helpers to exact results: padding, cut lengths, one-based positions, and paths
 * split or shortened. These tests pass literals and share no state. The file check OPENFAIL
 * differs: it runs on the fixture's real directory, with the process's descriptors counted before
 * and after.
 */
#include "core/text_utils.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/tester_fixture.h"

namespace kr::app {
namespace {

TEST(TextUtils, StrrevPutsABlankInFrontOfTheReversal) {
  EXPECT_EQ(STRREV("abc"), " cba");
  EXPECT_EQ(STRREV("ab  "), "   ba");
  // Sixty characters come back as 50, the blank in front included.
  EXPECT_EQ(STRREV(std::string(60, 'x')).size(), 50u);
}

TEST(TextUtils, LeftAndRightOfTheFirstSeparator) {
  EXPECT_EQ(LEFT_OF("abc", "\\"), "");
  EXPECT_EQ(RIGHT_OF("abc", "\\"), "abc");
  EXPECT_EQ(LEFT_OF("C:\\DIR\\X", "\\"), "C:");
  // As long as the whole text: the five characters after the separator are filled to eight with
  // blanks.
  EXPECT_EQ(RIGHT_OF("C:\\DIR\\X", "\\"), "DIR\\X   ");
  EXPECT_EQ(RIGHT_OF("ab", "xyz"), "b ");  // starts at the separator's length
}

TEST(TextUtils, SubstringRules) {
  EXPECT_EQ(substring("hello", 0, 3), "");
  // A negative start counts from the end, so -2 is the fourth of five; a start past the end falls
  // back to the last character.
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

// N:\aaaa\bbbb\cccc has 17 characters. Shortened it takes 16 with bbbb and 11 without, so a width
// of 14 gives the 11 and leaves three unused.
TEST(TextUtils, AShortenedPathKeepsItsRootAndItsEnd) {
  struct Case {
    const char* path;
    size_t width;
    const char* shown;
  } cases[] = {
      {"N:\\bench\\run", 20, "N:\\bench\\run"},       // fits: as it is
      {"N:\\bench\\run", 12, "N:\\bench\\run"},       // exactly
      {"N:\\aaaa\\bbbb\\cccc", 14, "N:\\...\\cccc"},  // whole names only
      {"N:\\aaaa\\bbbb\\cccc", 13, "N:\\...\\cccc"},
      {"N:\\aaaa\\bbbb\\cccc", 16, "N:\\...\\bbbb\\cccc"},
      {"N:\\aaaa\\bbbbbbbbbbbb", 12, "N:\\...\\bbbbb"},  // one long name: its end
      {"N:\\aaaa\\bbbb", 5, "\\bbbb"},                   // no room for the root
  };
  for (const Case& c : cases) {
    const std::string got = shortened_path(c.path, c.width);
    EXPECT_EQ(got, c.shown) << c.path << " in " << c.width;
    EXPECT_LE(got.size(), c.width) << c.path;
  }
}

// Open descriptors of the test process, to see that a test leaves none behind.
int open_files() {
  int n = 0;
  // The iterator's own descriptor is counted too, alike in each call, so only the difference
  // between two counts means anything.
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
