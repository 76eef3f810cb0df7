/*
 * Checks how DOS paths map onto host paths, over a small real directory tree. The fixture maps C:
 * to a directory and N: to one inside it, so a host directory can lie on both drives. One test
 * resolves a table of paths for three uses, another covers the null device, and the last two move
 * the process's working directory through `change_dir` and read it back with `current`.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/dos/dos.h"
#include "tests/support/dos_temp_tree.h"
#include "tests/support/unprivileged.h"

namespace kr {
namespace {

class DosPaths : public ::testing::Test {
 protected:
  // Must stay declared before `dos`: members are built in declaration order, and the initializer
  // of `dos` calls `t.path`.
  test::TempTree t;
  Dos dos{{{'C', t.path("c")}, {'N', t.path("c/nas")}}};
  void SetUp() override {
    t.dir("c/Bench/sub");
    t.dir("c/nas");
    t.file("c/Bench/Run1.KRD", "r");
    t.dir("c/Mixed");
    t.file("c/Mixed/readme", "1");
    // Differs from the name above only in case, so the host file system must be case-sensitive for
    // the ambiguous `ReadMe` row to find two matches.
    t.file("c/Mixed/README", "2");
    t.file("c/Mixed/Only.txt", "o");
    t.file("c/nas/f.txt", "f");
  }
};

TEST_F(DosPaths, ResolveDosPathsOntoTheHost) {
  test::CwdGuard cd(t.path("c/Bench"));
  // `existing` wants the last name to be there, while `create` wants only its directory:
  // `missing.txt` fails under E and passes under W, yet `NoDir\x.txt` fails under both.
  const auto E = PathUse::existing, D = PathUse::directory, W = PathUse::create;
  struct Case {
    // A `std::string`, since two rows carry a NUL inside: `C:\..`, the NUL and `x` make the 7
    // characters given, and a `const char*` would lose the tail before `resolve` saw it.
    std::string path;
    PathUse use;
    int code;
    const char* host;  // below the tree's root
  } cases[] = {
      {"C:\\Bench\\Run1.KRD", E, 0, "c/Bench/Run1.KRD"},
      {"c:\\bench\\run1.krd", E, 0, "c/Bench/Run1.KRD"},
      {"C:/Bench/Run1.KRD", E, 0, "c/Bench/Run1.KRD"},
      {"C:\\Mixed\\readme", E, 0, "c/Mixed/readme"},
      {"C:\\Mixed\\README", E, 0, "c/Mixed/README"},
      {"C:\\Mixed\\ReadMe", E, err::file_not_found, ""},  // two names match: none is taken
      {"C:\\MIXED\\only.TXT", E, 0, "c/Mixed/Only.txt"},
      {"Run1.KRD", E, 0, "c/Bench/Run1.KRD"},
      {"sub\\..\\.\\Run1.KRD", E, 0, "c/Bench/Run1.KRD"},
      {"..\\Mixed\\Only.txt", E, 0, "c/Mixed/Only.txt"},
      {"\\Bench\\Run1.KRD", E, 0, "c/Bench/Run1.KRD"},
      {"C:Run1.KRD", E, 0, "c/Bench/Run1.KRD"},
      {"N:f.txt", E, 0, "c/nas/f.txt"},  // the working directory is not on N:
      {"C:\\..\\..\\Bench", D, 0, "c/Bench"},
      {"..\\..\\..", D, 0, "c"},
      {"C:\\", D, 0, "c"},
      {"N:", D, 0, "c/nas"},
      {"C:\\Bench\\Sub\\", D, 0, "c/Bench/sub"},
      {"C:\\Bench\\Run1.KRD", D, err::path_not_found, ""},
      {"C:\\Bench\\missing", D, err::path_not_found, ""},
      {"C:\\Bench\\missing.txt", E, err::file_not_found, ""},
      {"C:\\Bench\\missing.txt", W, 0, "c/Bench/missing.txt"},
      {"C:\\Bench\\RUN1.krd", W, 0, "c/Bench/RUN1.krd"},  // the program's names are exact
      {"C:\\NoDir\\x.txt", E, err::path_not_found, ""},
      {"C:\\NoDir\\x.txt", W, err::path_not_found, ""},
      {"C:\\Bench\\Run1.KRD\\x", E, err::path_not_found, ""},
      {"Q:\\x", E, err::invalid_drive, ""},
      {"q:", D, err::invalid_drive, ""},
      {"C:\\" + std::string(253, 'a'), W, err::path_too_long, ""},
      // A NUL ends the path: what follows it names nothing, and ".." stays at the root.
      {std::string("C:\\..\0x", 7), D, 0, "c"},
      {std::string("C:\\Bench\\Run1.KRD\0\\x", 20), E, 0, "c/Bench/Run1.KRD"},
  };
  for (const Case& c : cases) {
    const Resolved r = dos.resolve(c.path, c.use);
    EXPECT_EQ(r.status.code, c.code) << c.path;
    EXPECT_EQ(r.status.text, error_text(c.code)) << c.path;
    // Failing rows hold an empty host only as a filler, so it is not compared.
    if (c.code == 0) {
      EXPECT_EQ(r.host, t.path(c.host)) << c.path;
    }
    EXPECT_FALSE(r.null_device) << c.path;
  }
}

TEST_F(DosPaths, NulIsTheNullDeviceInAnyDirectory) {
  // `C:\NoDir` does not exist, yet its `NUL:` resolves even for `create`: the device name wins
  // over the directory check.
  for (const char* p : {"NUL", "nul", "Nul:", "C:\\Bench\\nul", "C:\\NoDir\\NUL:", "C:NUL"}) {
    EXPECT_TRUE(Dos::is_null_device(p)) << p;
    const Resolved r = dos.resolve(p, PathUse::create);
    EXPECT_TRUE(r.status.ok()) << p;
    EXPECT_TRUE(r.null_device) << p;
    EXPECT_EQ(r.host, "/dev/null") << p;
  }
  // Only the whole last name counts, so a `nul` in the middle of a path is an ordinary directory
  // name.
  for (const char* p : {"NULL", "C:\\nul\\x", "ANUL", ""})
    EXPECT_FALSE(Dos::is_null_device(p)) << p;
}

TEST_F(DosPaths, ChangeDirMakesTheDirectoryCurrent) {
  test::CwdGuard cd(t.path("c"));
  struct Case {
    const char* path;
    int code;
    const char* now;
  } cases[] = {
      {"C:\\bench\\SUB", 0, "C:\\Bench\\sub"},
      {"..", 0, "C:\\Bench"},
      {"N:\\", 0, "N:\\"},
      {"C:", 0, "C:\\"},  // the working directory was not on C:, so its root
      {"Q:\\", err::invalid_drive, "C:\\"},
      {"C:\\nothere", err::path_not_found, "C:\\"},
      {"C:\\Bench\\Run1.KRD", err::path_not_found, "C:\\"},
      {"   ", err::path_not_found, "C:\\"},  // a blank location names no directory
  };
  // Row order matters: each row starts where the one before it ended, so `..` after `C:\Bench\sub`
  // gives `C:\Bench`, and a failed change must leave `C:\` current.
  for (const Case& c : cases) {
    EXPECT_EQ(dos.change_dir(c.path).code, c.code) << c.path;
    EXPECT_EQ(dos.current(), c.now) << c.path;
  }
}

TEST_F(DosPaths, ChangeDirIntoAClosedDirectoryIsDenied) {
  // Root passes over mode bits, so the body's checks count only where permissions apply; a
  // non-empty answer gives the reason for skipping.
  const std::string why_not = test::where_permissions_bind(t.path(""), [&] {
    test::CwdGuard cd(t.path("c"));
    ::chmod(t.path("c/Bench/sub").c_str(), 0);
    EXPECT_EQ(dos.change_dir("C:\\Bench\\sub").code, err::access_denied);
    EXPECT_EQ(dos.current(), "C:\\");
  });
  if (!why_not.empty()) GTEST_SKIP() << why_not;
}

}  // namespace
}  // namespace kr
