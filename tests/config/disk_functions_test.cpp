/*
 * Checks the free-space query and the SETDIR / NEXTDIR search against a temporary tree mapped as
 * drive C. SETDIR starts a search and NEXTDIR delivers its entries one by one into a buffer, while
 * both report through the status of the shared DirSearch. That status therefore has to be read
 * before the next call replaces it.
 */
#include "config/disk_functions.h"

#include <sys/statvfs.h>

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/dos_temp_tree.h"
#include "tests/support/free_space_reading.h"

namespace kr::app {
namespace {

class DiskFunctions : public ::testing::Test {
 protected:
  test::TempTree t;
  // C is the single drive mapped, so the tests can use Q as one that does not exist.
  Dos dos{{{'C', t.path("c")}}};
  DirSearch search{dos};
  void SetUp() override {
    t.dir("c/d/sub");
    t.file("c/d/SET1.KRD", "abc");
  }
  // Every entry a SETDIR / NEXTDIR loop delivers, as the directory picker reads them.
  std::vector<std::string> loop(std::string_view pattern) {
    std::vector<std::string> names;
    DirEntryBuffer buf;
    SETDIR(search, pattern, buf);
    // NEXTDIR comes before the first push because it, not SETDIR, hands over the first entry;
    // reading the buffer straight after SETDIR and then looping would risk counting that entry
    // twice.
    for (NEXTDIR(search, buf); search.status.ok(); NEXTDIR(search, buf)) names.push_back(buf.name);
    return names;
  }
};

TEST_F(DiskFunctions, DiskspaceIsTheDrivesFreeBytesIn64Bits) {
  test::expect_free_space_of([&] { return std::optional<uint64_t>(DISKSPACE(dos, 'C')); },
                             t.path("c"));
  // An unmapped drive gives 0, the same answer as a full disk, so callers cannot tell the two
  // apart by this value.
  EXPECT_EQ(DISKSPACE(dos, 'Q'), 0u);
  EXPECT_EQ(DISKSPACE(dos, 'c'), 0u);  // callers pass the upper-case letter
  EXPECT_EQ(DISKSPACE(dos, 0), 0u);
}

TEST_F(DiskFunctions, NextdirDeliversSetdirsFirstEntryThenTheRest) {
  DirEntry e;
  std::vector<std::string> want;
  for (FileStatus s = dos.find_first("C:\\d\\*.*", e); s.ok(); s = dos.find_next(e))
    want.push_back(e.name);
  ASSERT_EQ(want.size(), 4u);  // ".", "..", "sub", "SET1.KRD"
  EXPECT_EQ(loop("C:\\d\\*.*"), want);
  EXPECT_EQ(search.status.code, err::no_more_files);
  EXPECT_EQ(search.status.text, "NO MORE FILES");
  // With the blanks the pattern has 148 characters, beyond the 128 accepted below, so the limit
  // applies to the text without them.
  EXPECT_EQ(loop("C:\\d\\*.*" + std::string(140, ' ')), want);  // trailing blanks ignored
}

TEST_F(DiskFunctions, BufferKeepsTheFieldsOfTheEntry) {
  DirEntryBuffer buf;
  // The lower-case pattern finds SET1.KRD, and the buffer gets the name as stored.
  SETDIR(search, "C:\\d\\set1.krd", buf);
  EXPECT_TRUE(search.status.ok());
  NEXTDIR(search, buf);
  ASSERT_TRUE(search.status.ok());
  EXPECT_EQ(buf.name, "SET1.KRD");
  EXPECT_EQ(buf.attr, dosattr::archive);
  EXPECT_EQ(buf.size, 3u);
  EXPECT_NE(buf.date, 0);
  NEXTDIR(search, buf);  // the end leaves the buffer as it was
  EXPECT_EQ(search.status.code, err::no_more_files);
  EXPECT_EQ(buf.name, "SET1.KRD");
}

TEST_F(DiskFunctions, ASetdirFailureIsReportedAgainByTheFirstNextdir) {
  // "C:\" and 61 times ".\" make 3 + 122 = 125 characters and still name the root, so "*.*" brings
  // the pattern to exactly 128 and "**.*" to 129.
  const std::string dots = "C:\\" + [] {
    std::string s;
    for (int i = 0; i < 61; ++i) s += ".\\";
    return s;
  }();
  struct Case {
    std::string pattern;
    int code;  // of SETDIR and of the first NEXTDIR
  } cases[] = {
      {dots + "*.*", 0},                     // 128 characters
      {dots + "**.*", err::path_not_found},  // 129: refused, no search
      {"C:\\nodir\\*.*", err::path_not_found},
      {"Q:\\*.*", err::invalid_drive},
      {"C:\\d\\*.none", err::no_more_files},
  };
  for (const Case& c : cases) {
    DirEntryBuffer buf;
    // Entries of this search are still pending when the next SETDIR fails; were they kept, NEXTDIR
    // would deliver one instead of the failure.
    SETDIR(search, "C:\\d\\*.*", buf);  // a search under way is abandoned by the next
    SETDIR(search, c.pattern, buf);
    EXPECT_EQ(search.status.code, c.code) << c.pattern;
    NEXTDIR(search, buf);
    EXPECT_EQ(search.status.code, c.code) << c.pattern;
    EXPECT_EQ(search.status.text, error_text(c.code));
    // A search that succeeded may have more entries, so the check for the end below fits just the
    // failures.
    if (c.code == 0) continue;
    // The failure is repeated once; from then on the search looks like one that has run out.
    NEXTDIR(search, buf);
    EXPECT_EQ(search.status.code, err::no_more_files) << c.pattern;
  }
}

TEST_F(DiskFunctions, NextdirWithoutSetdirFindsNothing) {
  DirEntryBuffer buf;
  NEXTDIR(search, buf);
  EXPECT_EQ(search.status.code, err::no_more_files);
}

}  // namespace
}  // namespace kr::app
