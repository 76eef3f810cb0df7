// Files that change together: written beside their names, put in place only all at once,
// and gone without a trace when the set is not committed.
#include "platform/files/staged_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/dos_temp_tree.h"

namespace kr::files {
namespace {

// GoogleTest builds a new fixture object for each test, so one test's targets do not show in the
// next. The two sources lie outside set, which leaves set holding just the targets and whatever is
// staged beside them.
class StagedFilesTest : public ::testing::Test {
 protected:
  test::TempTree t;
  void SetUp() override {
    t.dir("set");
    t.file("a", "new a");
    t.file("b", "new b");
  }
  // A directory iterator gives names in no fixed order, hence the sort. It does list hidden files,
  // and a dot sorts before capital letters, so staged names come ahead of the files they stand
  // for.
  std::vector<std::string> names_in_set() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(t.path("set")))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(StagedFilesTest, NothingChangesUntilTheCommitPutsAllInPlace) {
  t.file("set/A", "old A");
  StagedFiles set;
  ASSERT_TRUE(set.copy(t.path("a"), t.path("set/A")).ok());
  ASSERT_TRUE(set.copy(t.path("b"), t.path("set/B")).ok());
  EXPECT_EQ(t.read("set/A"), "old A");
  EXPECT_FALSE(std::filesystem::exists(t.path("set/B")));
  ASSERT_TRUE(set.commit().ok());
  EXPECT_EQ(t.read("set/A"), "new a");
  EXPECT_EQ(t.read("set/B"), "new b");
  // The exact list also shows that the commit left no staged file behind.
  EXPECT_EQ(names_in_set(), (std::vector<std::string>{"A", "B"}));
}

TEST_F(StagedFilesTest, ASetNotCommittedLeavesTheNamesAsTheyWereAndNothingBeside) {
  t.file("set/A", "old A");
  // The first pass leaves the cleaning up to the destructor at the end of the loop body. Its
  // result is checked by the second pass, which would count more than three names if anything had
  // stayed.
  for (const bool discard_by_hand : {false, true}) {
    StagedFiles set;
    ASSERT_TRUE(set.copy(t.path("a"), t.path("set/A")).ok());
    ASSERT_TRUE(set.copy(t.path("b"), t.path("set/B")).ok());
    // A staged file is hidden and named after the file it will be.
    std::vector<std::string> staged = names_in_set();
    // Three names are the old A and two staged files. The assertion has to stop the test on a
    // shorter list, since the next lines index it.
    ASSERT_EQ(staged.size(), 3u);
    EXPECT_EQ(staged[0].rfind(".A.kr", 0), 0u) << staged[0];
    EXPECT_EQ(staged[1].rfind(".B.kr", 0), 0u) << staged[1];
    // A source that is missing fails the set: what was staged stays unplaced.
    EXPECT_EQ(set.copy(t.path("missing"), t.path("set/C")).code, err::file_not_found);
    if (discard_by_hand) {
      set.discard();
      EXPECT_EQ(names_in_set(), std::vector<std::string>{"A"});
    }
  }
  EXPECT_EQ(names_in_set(), std::vector<std::string>{"A"});
  EXPECT_EQ(t.read("set/A"), "old A");
}

TEST_F(StagedFilesTest, OnlyAPlainFileIsReplacedKeepingItsModeAndThroughALink) {
  t.dir("set/D");
  StagedFiles set;
  // These refusals do not spoil the set: the copies further down are staged in the same object and
  // its commit succeeds.
  EXPECT_EQ(set.copy(t.path("a"), t.path("set/D")).code, err::access_denied);
  EXPECT_EQ(set.copy(t.path("a"), "/dev/null").code, err::access_denied);
  EXPECT_EQ(set.copy(t.path("a"), t.path("none/A")).code, err::path_not_found);

  t.file("set/M", "old M");
  ::chmod(t.path("set/M").c_str(), 0604);
  t.file("set/real", "old real");
  ::symlink(t.path("set/real").c_str(), t.path("set/L").c_str());
  ASSERT_TRUE(set.copy(t.path("a"), t.path("set/M")).ok());
  ASSERT_TRUE(set.copy(t.path("b"), t.path("set/L")).ok());
  ASSERT_TRUE(set.commit().ok());
  struct stat st {};
  ASSERT_EQ(::stat(t.path("set/M").c_str(), &st), 0);
  // The mask drops the file type bits from st_mode. A file newly made under a common umask would
  // hardly get 0604, so finding it means the mode was carried over.
  EXPECT_EQ(st.st_mode & 07777, 0604u);
  EXPECT_EQ(t.read("set/M"), "new a");
  EXPECT_TRUE(std::filesystem::is_symlink(t.path("set/L")));
  EXPECT_EQ(t.read("set/real"), "new b");
  EXPECT_EQ(names_in_set(), (std::vector<std::string>{"D", "L", "M", "real"}));
}

}  // namespace
}  // namespace kr::files
