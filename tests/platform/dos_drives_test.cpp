/*
 * Checks how drive letters are read from an environment string and how host directories are turned
 * into DOS paths through them. A string yields either a drive map or an error naming the faulty
 * entry. The later tests give such maps to Dos and move the process's current directory about,
 * comparing the path reported with the letter whose root fits best.
 */
#include <gtest/gtest.h>

#include "platform/dos/dos.h"
#include "tests/support/dos_temp_tree.h"

namespace kr {
namespace {

// C: stands for the host's root unless an entry replaces it. Small letters count as capitals,
// blanks around an entry and a slash at its end are dropped, and one closing semicolon is allowed.
// The blank inside "b b" belongs to the name and stays.
TEST(DosDrives, FromTheEnvironmentAddOrReplaceLetters) {
  test::TempTree t;
  const std::string a = t.dir("a"), b = t.dir("b b"), x = t.dir("x");
  struct Case {
    std::string env;
    DriveMap want;
  } cases[] = {
      {"", {{'C', "/"}}},
      {"N=" + a + ";T=" + b, {{'C', "/"}, {'N', a}, {'T', b}}},
      {"c=" + a, {{'C', a}}},
      {"n=" + x + "/;", {{'C', "/"}, {'N', x}}},
      {" N=" + a + " ; T=" + b + " ", {{'C', "/"}, {'N', a}, {'T', b}}},
  };
  for (const Case& c : cases) {
    const DriveSetting got = drives_from_env(c.env.c_str());
    EXPECT_EQ(got.drives, c.want) << c.env;
    EXPECT_EQ(got.error, "") << c.env;
  }
  // A null pointer, which getenv returns for an unset variable, gives the same map as an empty
  // string.
  EXPECT_EQ(drives_from_env(nullptr).drives, (DriveMap{{'C', "/"}}));
}

// A malformed entry is never skipped: the first one is named with the reason.
TEST(DosDrives, AMalformedEntryIsNamedWithItsReason) {
  test::TempTree t;
  const std::string ok = "T=" + t.dir("t");
  // The rows are built from top to bottom, and some create what later ones rely on: the file f and
  // the directory a are made once and then named through t.path.
  struct Case {
    std::string env, entry, why;
  } cases[] = {
      {"N= /path", "N= /path", "the directory must be an absolute path"},
      {"N=relative/dir", "N=relative/dir", "the directory must be an absolute path"},
      {"N=", "N=", "the directory must be an absolute path"},
      {"NN=/tmp", "NN=/tmp", "a drive is one letter from A to Z before the '='"},
      {"1=/tmp", "1=/tmp", "a drive is one letter from A to Z before the '='"},
      {"=x", "=x", "a drive is one letter from A to Z before the '='"},
      {"N", "N", "it has no '=' between the letter and the directory"},
      {";;;", "", "the entry is empty"},
      {ok + ";;" + ok, "", "the entry is empty"},
      {ok + ";N=" + t.path("none"), "N=" + t.path("none"), "there is no such directory"},
      {"F=" + t.file("f", "x"), "F=" + t.path("f"), "it is not a directory"},
      {"F=/dev/null", "F=/dev/null", "it is not a directory"},
      {"F=" + t.path("f") + "/x", "F=" + t.path("f") + "/x", "there is no such directory"},
      {"F=" + t.dir("a") + ";F=" + t.dir("b"), "F=" + t.path("b"),
       "drive F: is mapped by an earlier entry already"},
      {"f=" + t.path("a") + ";" + ok + ";F=" + t.path("a"), "F=" + t.path("a"),
       "drive F: is mapped by an earlier entry already"},
      {"C=" + t.path("a") + ";c=/", "c=/", "drive C: is mapped by an earlier entry already"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(drives_from_env(c.env.c_str()).error,
              "KORVALEN_DRIVES entry \"" + c.entry + "\": " + c.why)
        << c.env;
}

// Letters are looked up without regard to case, and one that is not mapped gives no root.
TEST(DosDrives, InvalidLettersHaveNoRoot) {
  Dos dos(DriveMap{{'C', "/"}, {'N', "/srv/n"}});
  EXPECT_EQ(dos.drive_root('n'), "/srv/n");
  EXPECT_EQ(dos.drive_root('C'), "/");
  EXPECT_FALSE(dos.drive_root('Q'));
  EXPECT_FALSE(dos.drive_root('Z'));  // C: covers everything, so Z: is not needed
}

class DosCurrent : public ::testing::Test {
 protected:
  test::TempTree t;
  void SetUp() override {
    t.dir("c/nas/x/y");
    // This name begins with the letters of its neighbour nas, so a root compared as bare text
    // would wrongly claim it for N:.
    t.dir("c/nasty");
    ::symlink(t.path("c/nas").c_str(), t.path("link").c_str());
  }
};

// Both drives cover c/nas/x/y, as C:\nas\x\y and as N:\x\y; the longer root wins and gives N:\x\y.
TEST_F(DosCurrent, UsesTheLongestWholeComponentRoot) {
  Dos dos({{'C', t.path("c")}, {'N', t.path("link")}});  // N's root is reached by a link
  struct Case {
    const char* dir;
    const char* want;
  } cases[] = {
      {"c", "C:\\"},       {"c/nasty", "C:\\nasty"}, {"c/nas", "N:\\"}, {"c/nas/x/y", "N:\\x\\y"},
      {"link/x", "N:\\x"},
  };
  for (const Case& c : cases) {
    test::CwdGuard cd(t.path(c.dir));
    EXPECT_EQ(dos.current(), c.want) << c.dir;
    EXPECT_EQ(dos.to_dos(t.path(c.dir)), c.want) << c.dir;
  }
  // The path need not exist: the missing tail is carried over behind the part that the drive
  // covers.
  EXPECT_EQ(dos.to_dos(t.path("c/nas/not/yet")), "N:\\not\\yet");
}

// Z: stands for the host's root when no mapped letter does, so a directory outside the other
// drives still has a DOS name.
TEST_F(DosCurrent, FallsBackToZWhenNoLetterCoversTheDirectory) {
  Dos dos({{'C', t.path("c")}});
  {
    test::CwdGuard cd(t.path("link"));  // outside C:'s root by name, inside by where it leads
    EXPECT_EQ(dos.current(), "C:\\nas");
  }
  test::CwdGuard out(t.root());
  // The tree's root lies above C:'s root, so the expected path is Z: and the full host path with
  // its slashes turned: /tmp/t would read Z:\tmp\t.
  std::string want = "Z:" + t.root();
  for (char& ch : want)
    if (ch == '/') ch = '\\';
  EXPECT_EQ(dos.current(), want);
  EXPECT_EQ(dos.drive_root('Z'), "/");
  // The path made with Z: must also lead back to the same host directory, although C: covers that
  // one as well.
  const Resolved r = dos.resolve(want + "\\c\\nas", PathUse::directory);
  EXPECT_TRUE(r.status.ok());
  EXPECT_EQ(r.host, t.path("c/nas"));
  EXPECT_EQ(dos.to_dos("/"), "Z:\\");
}

}  // namespace
}  // namespace kr
