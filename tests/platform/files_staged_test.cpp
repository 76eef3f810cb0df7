// Files that change together: written beside their names, put in place only all at once,
// and gone without a trace when the set is not committed.
#include "platform/files/staged_files.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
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
  for (const bool discard_by_hand : {false, true}) {
    StagedFiles set;
    ASSERT_TRUE(set.copy(t.path("a"), t.path("set/A")).ok());
    ASSERT_TRUE(set.copy(t.path("b"), t.path("set/B")).ok());
    // A staged file is hidden and named after the file it will be.
    std::vector<std::string> staged = names_in_set();
    ASSERT_EQ(staged.size(), 3u);
    EXPECT_EQ(staged[0].substr(0, 3), ".kr") << staged[0];
    EXPECT_EQ(staged[0].substr(staged[0].size() - 2), ".A") << staged[0];
    EXPECT_EQ(staged[1].substr(staged[1].size() - 2), ".B") << staged[1];
    EXPECT_TRUE(is_staged_name(staged[0]));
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

// One rule for every name: only a plain file is replaced, keeping its mode; a new file gets
// 0666 under the umask; a link is refused, so nothing outside the directory is written.
TEST_F(StagedFilesTest, OnlyAPlainFileIsReplacedKeepingItsModeAndNeverThroughALink) {
  t.dir("set/D");
  StagedFiles set;
  EXPECT_EQ(set.copy(t.path("a"), t.path("set/D")).code, err::access_denied);
  EXPECT_EQ(set.copy(t.path("a"), "/dev/null").code, err::access_denied);
  EXPECT_EQ(set.copy(t.path("a"), t.path("none/A")).code, err::path_not_found);
  t.file("set/real", "old real");
  ::chmod(t.path("set/real").c_str(), 0600);
  ::symlink(t.path("set/real").c_str(), t.path("set/L").c_str());
  ::symlink(t.path("nowhere").c_str(), t.path("set/Dangling").c_str());
  EXPECT_EQ(set.copy(t.path("b"), t.path("set/L")).code, err::access_denied);
  EXPECT_EQ(set.write(t.path("set/Dangling"), "x").code, err::access_denied);
  EXPECT_EQ(t.read("set/real"), "old real");
  EXPECT_FALSE(std::filesystem::exists(t.path("nowhere")));

  t.file("set/M", "old M");
  ::chmod(t.path("set/M").c_str(), 0604);
  const mode_t old_mask = ::umask(027);
  ASSERT_TRUE(set.copy(t.path("a"), t.path("set/M")).ok());
  ASSERT_TRUE(set.write(t.path("set/N"), "new n").ok());
  ::umask(old_mask);
  ASSERT_TRUE(set.commit().ok());
  struct stat st {};
  ASSERT_EQ(::stat(t.path("set/M").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0604u);
  ASSERT_EQ(::stat(t.path("set/N").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(t.read("set/M"), "new a");
  EXPECT_EQ(t.read("set/N"), "new n");
  EXPECT_EQ(names_in_set(), (std::vector<std::string>{"D", "Dangling", "L", "M", "N", "real"}));
}

// A set whose third file cannot be put in place (its name became a directory after it was
// staged) is taken back whole: the two put in place before it give way to the older files,
// the new one goes, and nothing is left beside them.
TEST_F(StagedFilesTest, ACommitThatFailsPartWayLeavesTheOlderSetWhole) {
  for (const char* n : {"K", "H", "M"}) t.file(std::string("set/R.") + n, std::string("old ") + n);
  StagedFiles set;
  for (const char* n : {"D", "K", "H", "M"})
    ASSERT_TRUE(set.write(t.path(std::string("set/R.") + n), std::string("new ") + n).ok());
  std::filesystem::remove(t.path("set/R.H"));
  t.dir("set/R.H");
  EXPECT_EQ(set.commit().code, err::access_denied);
  EXPECT_FALSE(std::filesystem::exists(t.path("set/R.D")));
  EXPECT_EQ(t.read("set/R.K"), "old K");
  EXPECT_TRUE(std::filesystem::is_directory(t.path("set/R.H")));
  EXPECT_EQ(t.read("set/R.M"), "old M");
  EXPECT_EQ(names_in_set(), (std::vector<std::string>{"R.H", "R.K", "R.M"}));
}

// A program killed outright (a real child, SIGKILL) with a set staged and its journal
// written: the next start removes the hidden files it names and the journal, and nothing
// else, however it is named.
TEST_F(StagedFilesTest, AStartAfterAKillRemovesWhatTheSetLeft) {
  t.file("set/R.D", "old D");
  t.file("set/.kr1-0.R.D", "a user's own file of that naming");
  const std::string journal = t.path("krstage.lst");
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    StagedFiles set(journal);
    const bool staged =
        set.write(t.path("set/R.D"), "new D").ok() && set.write(t.path("set/R.K"), "new K").ok();
    (void)!::write(ready[1], staged ? "y" : "n", 1);
    ::pause();  // killed here, before the commit
    ::_exit(0);
  }
  ::close(ready[1]);
  char staged = 0;
  ASSERT_EQ(::read(ready[0], &staged, 1), 1);
  ::close(ready[0]);
  ::kill(child, SIGKILL);
  int ws = 0;
  ASSERT_EQ(::waitpid(child, &ws, 0), child);
  ASSERT_EQ(staged, 'y');
  ASSERT_EQ(names_in_set().size(), 4u);  // two staged beside the two there
  ASSERT_TRUE(std::filesystem::exists(journal));
  recover_staged(journal);
  EXPECT_EQ(names_in_set(), (std::vector<std::string>{".kr1-0.R.D", "R.D"}));
  EXPECT_EQ(t.read("set/R.D"), "old D");
  EXPECT_FALSE(std::filesystem::exists(journal));
}

// Killed outright (a real child, SIGKILL) in the middle of putting a set in place, before
// its second, third or fourth file: those before it are new, the others old. The next
// start puts the older files back, removes the new one that had no older file and
// everything hidden, and the older set stands whole.
TEST_F(StagedFilesTest, AStartAfterAKillDuringTheCommitPutsTheOlderSetBack) {
  for (const size_t killed_before : {1u, 2u, 3u}) {
    for (const auto& e : std::filesystem::directory_iterator(t.path("set")))
      std::filesystem::remove_all(e.path());
    t.file("set/R.K", "old K");  // the older set: no R.D, and R.K, R.H, R.M
    t.file("set/R.H", "old H");
    t.file("set/R.M", "old M");
    const std::string journal = t.path("krstage.lst");
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      StagedFiles set(journal, [&](size_t n) {
        if (n != killed_before) return;
        (void)!::write(ready[1], "y", 1);
        ::pause();  // killed here
      });
      for (const char* n : {"D", "K", "H", "M"})
        if (!set.write(t.path(std::string("set/R.") + n), std::string("new ") + n).ok()) ::_exit(1);
      (void)set.commit();
      ::_exit(1);
    }
    ::close(ready[1]);
    char stopped = 0;
    ASSERT_EQ(::read(ready[0], &stopped, 1), 1) << killed_before;
    ::close(ready[0]);
    ::kill(child, SIGKILL);
    int ws = 0;
    ASSERT_EQ(::waitpid(child, &ws, 0), child);
    EXPECT_EQ(t.read("set/R.D"), "new D") << killed_before;  // the kill came part-way
    EXPECT_EQ(t.read("set/R.M"), "old M") << killed_before;
    recover_staged(journal);
    EXPECT_EQ(names_in_set(), (std::vector<std::string>{"R.H", "R.K", "R.M"})) << killed_before;
    for (const char* n : {"K", "H", "M"})
      EXPECT_EQ(t.read(std::string("set/R.") + n), std::string("old ") + n) << killed_before;
    EXPECT_FALSE(std::filesystem::exists(journal));
  }
}

}  // namespace
}  // namespace kr::files
