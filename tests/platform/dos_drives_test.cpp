#include <gtest/gtest.h>

#include "platform/dos/dos.h"
#include "tests/support/dos_temp_tree.h"

namespace kr {
namespace {

TEST(DosDrives, FromTheEnvironmentAddOrReplaceLetters) {
  struct Case {
    const char* env;
    DriveMap want;
  } cases[] = {
      {nullptr, {{'C', "/"}}},
      {"", {{'C', "/"}}},
      {"N=/mnt/nas/share;T=/srv/test", {{'C', "/"}, {'N', "/mnt/nas/share"}, {'T', "/srv/test"}}},
      {"c=/home/ann", {{'C', "/home/ann"}}},
      {"n=/srv/x/;", {{'C', "/"}, {'N', "/srv/x"}}},
      {" N=/a ; T=/b b ", {{'C', "/"}, {'N', "/a"}, {'T', "/b b"}}},
      {"N/mnt;=/x;NN=/x;1=/x;N=rel/path;N=;T=/t", {{'C', "/"}, {'T', "/t"}}},
  };
  for (const Case& c : cases) EXPECT_EQ(drives_from_env(c.env), c.want) << (c.env ? c.env : "null");
}

TEST(DosDrives, InvalidLettersHaveNoRoot) {
  Dos dos(drives_from_env("N=/srv/n"));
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
    t.dir("c/nasty");
    ::symlink(t.path("c/nas").c_str(), t.path("link").c_str());
  }
};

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
  EXPECT_EQ(dos.to_dos(t.path("c/nas/not/yet")), "N:\\not\\yet");
}

TEST_F(DosCurrent, FallsBackToZWhenNoLetterCoversTheDirectory) {
  Dos dos({{'C', t.path("c")}});
  {
    test::CwdGuard cd(t.path("link"));  // outside C:'s root by name, inside by where it leads
    EXPECT_EQ(dos.current(), "C:\\nas");
  }
  test::CwdGuard out(t.root());
  std::string want = "Z:" + t.root();
  for (char& ch : want)
    if (ch == '/') ch = '\\';
  EXPECT_EQ(dos.current(), want);
  EXPECT_EQ(dos.drive_root('Z'), "/");
  const Resolved r = dos.resolve(want + "\\c\\nas", PathUse::directory);
  EXPECT_TRUE(r.status.ok());
  EXPECT_EQ(r.host, t.path("c/nas"));
  EXPECT_EQ(dos.to_dos("/"), "Z:\\");
}

}  // namespace
}  // namespace kr
