/*
 * Checks the directory search of Dos on real files: which entries come, in what order, with what
 * attributes, size, date and time, and how a search ends or fails. find_next takes no pattern or
 * handle, so the Dos object itself holds the one running search, and find_first has to come before
 * it. The helper all() runs a search to its end for the tests that compare complete results.
 */
#include <dirent.h>
#include <sys/stat.h>
#include <sys/time.h>

#include <algorithm>
#include <ctime>
#include <map>
#include <vector>

#include <gtest/gtest.h>

#include "platform/dos/dos.h"
#include "tests/support/dos_temp_tree.h"
#include "tests/support/file_times.h"

namespace kr {
namespace {

// The directory's own order, without "." and "..".
std::vector<std::string> readdir_order(const std::string& dir) {
  // readdir promises no order, so the expected names come from a second reading of the same
  // unchanged directory instead of a fixed list.
  std::vector<std::string> names;
  DIR* d = ::opendir(dir.c_str());
  while (const dirent* e = ::readdir(d))
    if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.push_back(e->d_name);
  ::closedir(d);
  return names;
}

class DosSearch : public ::testing::Test {
 protected:
  test::TempTree t;
  Dos dos{{{'C', t.path("c")}}};
  void SetUp() override {
    t.dir("c/s/Sub");
    t.file("c/s/A.KRD", "12345");
    t.file("c/s/b.txt", "");
    t.file("c/s/.hidden", "h");
    t.file("c/s/ro.krd", "ro");
    ::chmod(t.path("c/s/ro.krd").c_str(), 0444);
    t.file("c/top.txt", "");
  }

  std::vector<DirEntry> all(const std::string& pattern) {
    std::vector<DirEntry> out;
    DirEntry e;
    FileStatus s = dos.find_first(pattern, e);
    // The loop ends only on a failing status, so s then tells a normal end, no_more_files, from a
    // search that never started, such as path_not_found.
    for (; s.ok(); s = dos.find_next(e)) out.push_back(e);
    EXPECT_EQ(s.code, err::no_more_files) << pattern;
    EXPECT_EQ(s.text, "NO MORE FILES");
    return out;
  }
  static std::vector<std::string> names(const std::vector<DirEntry>& es) {
    std::vector<std::string> n;
    for (const DirEntry& e : es) n.push_back(e.name);
    return n;
  }
};

TEST_F(DosSearch, DeliversDotsFirstThenTheDirectoryOrder) {
  std::vector<std::string> want = {".", ".."};
  for (const std::string& n : readdir_order(t.path("c/s"))) want.push_back(n);
  EXPECT_EQ(names(all("C:\\s\\*.*")), want);
  EXPECT_EQ(names(all("C:\\S\\*.*   ")), want);  // trailing blanks do not count
  test::CwdGuard cd(t.path("c/s"));
  EXPECT_EQ(names(all("*.*")), want);
}

TEST_F(DosSearch, ARootHasNoDotEntries) {
  std::vector<std::string> want = readdir_order(t.path("c"));
  EXPECT_EQ(names(all("C:\\*.*")), want);
  // From C:\s, a pattern with a leading backslash still searches the root of the drive, not s.
  test::CwdGuard cd(t.path("c/s"));
  EXPECT_EQ(names(all("\\*.*")), want);
}

TEST_F(DosSearch, MatchesTheWildcardIgnoringCase) {
  std::vector<std::string> krd = names(all("C:\\s\\*.krd"));
  // Entries come in directory order, which can differ between hosts.
  std::sort(krd.begin(), krd.end());
  EXPECT_EQ(krd, (std::vector<std::string>{"A.KRD", "ro.krd"}));
  EXPECT_EQ(names(all("C:\\s\\sub")), std::vector<std::string>{"Sub"});
}

TEST_F(DosSearch, GivesAttributesSizeDateAndTime) {
  ASSERT_TRUE(test::set_mtime(t.path("c/s/A.KRD"), 1995, 6, 15, 13, 5, 44));
  ASSERT_TRUE(test::set_mtime(t.path("c/s/b.txt"), 1975, 1, 2, 3, 4, 5));
  struct Want {
    uint8_t attr;
    uint64_t size;
  };
  std::map<std::string, Want> want = {
      {".", {dosattr::directory, 0}},
      {"..", {dosattr::directory, 0}},
      {"Sub", {dosattr::directory, 0}},
      {"A.KRD", {dosattr::archive, 5}},
      {"b.txt", {dosattr::archive, 0}},
      {".hidden", {dosattr::archive | dosattr::hidden, 1}},
      {"ro.krd", {dosattr::archive | dosattr::read_only, 2}},
  };
  const std::vector<DirEntry> got = all("C:\\s\\*.*");
  ASSERT_EQ(got.size(), want.size());
  for (const DirEntry& e : got) {
    // Has to come before want[e.name], which would insert an empty entry for an unknown name.
    ASSERT_TRUE(want.contains(e.name)) << e.name;
    EXPECT_EQ(e.attr, want[e.name].attr) << e.name;
    EXPECT_EQ(e.size, want[e.name].size) << e.name;
    if (e.name == "A.KRD") {
      // Years count from 1980 above bit 9, then month and day: 1995-06-15 gives 7680 + 192 + 15 =
      // 7887.
      EXPECT_EQ(e.date, (15 << 9) | (6 << 5) | 15);
      // Seconds are kept in steps of two, so 44 is stored as 22.
      EXPECT_EQ(e.time, (13 << 11) | (5 << 5) | 22);
    }
    if (e.name == "b.txt") {
      // 1975 lies before 1980, the first year the format can hold, so date and time are both zero.
      EXPECT_EQ(e.date, 0);
      EXPECT_EQ(e.time, 0);
    }
  }
}

TEST_F(DosSearch, FailuresHaveDosNumbers) {
  struct Case {
    const char* pattern;
    int code;
  } cases[] = {
      {"C:\\nodir\\*.*", err::path_not_found}, {"C:\\s\\A.KRD\\*.*", err::path_not_found},
      {"Q:\\*.*", err::invalid_drive},         {"C:\\s\\*.none", err::no_more_files},
      {"C:\\s\\", err::no_more_files},
  };
  DirEntry first;
  ASSERT_TRUE(dos.find_first("C:\\s\\*.*", first).ok());  // a failed start abandons it
  for (const Case& c : cases) {
    DirEntry e;
    // A marker: a failed find_first must not write to the caller's entry.
    e.name = "untouched";
    EXPECT_EQ(dos.find_first(c.pattern, e).code, c.code) << c.pattern;
    EXPECT_EQ(e.name, "untouched") << c.pattern;
    EXPECT_EQ(dos.find_next(e).code, err::no_more_files) << c.pattern;
  }
}

}  // namespace
}  // namespace kr
