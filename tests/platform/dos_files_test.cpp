/*
 * Runs the DOS file calls for copying, deleting, opening and free space against a real temporary
 * directory tree, with drive letters mapped to host directories. Each test gets a fresh tree, acts
 * through DOS paths, then reads the host files back to see what really changed. Failures are
 * compared as DOS error numbers. Tests that depend on permissions or on particular host mounts
 * skip themselves where the host cannot provide them.
 */
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <limits>

#include <gtest/gtest.h>

#include "platform/dos/dos.h"
#include "tests/support/dos_temp_tree.h"
#include "tests/support/free_space_reading.h"
#include "tests/support/unprivileged.h"

namespace kr {
namespace {

// The i / 251 term breaks the 256-byte cycle of i * 7, so a block written twice or out of order is
// noticed: bytes 30000 apart differ by 199 or 200 modulo 256.
std::string pattern_bytes(size_t n) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
  return s;
}

// The tree must be declared before the Dos member, because members are initialised in order and
// the drive map calls t.path.
class DosFiles : public ::testing::Test {
 protected:
  test::TempTree t;
  // N: is a second name for C:\src; D: reaches the host's devices.
  Dos dos{{{'C', t.path("c")}, {'N', t.path("c/src")}, {'D', "/dev"}}};
  void SetUp() override {
    t.dir("c/src");
    t.dir("c/dst");
    t.file("c/src/load.llf", "load file bytes");
    ::symlink(t.path("c/src/load.llf").c_str(), t.path("c/dst/alias").c_str());
  }
};

TEST_F(DosFiles, CopyReplacesTheTargetWithTheSourceBytes) {
  // 91234 bytes, so the content ends partway through a fourth 30000-byte stretch.
  const std::string big = pattern_bytes(3 * 30000 + 1234);
  t.file("c/src/big.bin", big);
  t.file("c/dst/big.bin", std::string(200000, 'x'));  // longer: must be cut
  EXPECT_TRUE(dos.copy_file("C:\\src\\big.bin", "C:\\dst\\big.bin").ok());
  EXPECT_EQ(t.read("c/dst/big.bin"), big);
  // The source is found whatever the case of its letters, while the new target keeps the name as
  // typed.
  EXPECT_TRUE(dos.copy_file("c:\\SRC\\Load.LLF", "C:\\dst\\copy.llf").ok());
  EXPECT_EQ(t.read("c/dst/copy.llf"), "load file bytes");
  t.file("c/src/empty", "");
  // An empty source must still empty the existing target, even though there are no bytes to write.
  EXPECT_TRUE(dos.copy_file("C:\\src\\empty", "C:\\dst\\copy.llf").ok());
  EXPECT_EQ(t.read("c/dst/copy.llf"), "");
}

TEST_F(DosFiles, CopyOntoItselfByAnotherSpellingLeavesTheSource) {
  // The same file is reached through a second drive letter, a symbolic link and a path with "..",
  // so comparing path texts would not notice it. Truncating the target before copying would then
  // destroy the source.
  for (const char* target : {"N:\\load.llf", "C:\\dst\\alias", "C:\\src\\..\\src\\load.llf"}) {
    EXPECT_TRUE(dos.copy_file("C:\\src\\load.llf", target).ok()) << target;
    EXPECT_EQ(t.read("c/src/load.llf"), "load file bytes") << target;
  }
}

// NUL is the device in any directory, with or without the colon, so no host file of that name may
// appear.
TEST_F(DosFiles, CopyToNulReadsAndWritesNothing) {
  EXPECT_TRUE(dos.copy_file("C:\\src\\load.llf", "NUL").ok());
  EXPECT_TRUE(dos.copy_file("C:\\src\\load.llf", "c:\\dst\\nul:").ok());
  EXPECT_FALSE(t.exists("c/dst/nul"));
  EXPECT_FALSE(t.exists("c/dst/nul:"));
  EXPECT_EQ(t.read("c/src/load.llf"), "load file bytes");
}

// A missing file in an existing directory and a missing directory have different numbers, and a
// directory used as either source or target counts as denied access.
TEST_F(DosFiles, CopyFailuresHaveDosNumbers) {
  struct Case {
    const char* from;
    const char* to;
    int code;
  } cases[] = {
      {"C:\\src\\none.llf", "C:\\dst\\x", err::file_not_found},
      {"C:\\nodir\\load.llf", "C:\\dst\\x", err::path_not_found},
      {"C:\\src\\load.llf", "C:\\nodir\\x", err::path_not_found},
      {"C:\\src", "C:\\dst\\x", err::access_denied},
      {"C:\\src\\load.llf", "C:\\dst", err::access_denied},
      {"Q:\\load.llf", "C:\\dst\\x", err::invalid_drive},
      {"C:\\src\\load.llf", "Q:\\x", err::invalid_drive},
      {"C:\\src\\load.llf", "D:\\full", err::access_denied},  // a device is no target
  };
  for (const Case& c : cases) {
    const FileStatus s = dos.copy_file(c.from, c.to);
    EXPECT_EQ(s.code, c.code) << c.from << " -> " << c.to;
    EXPECT_EQ(s.text, error_text(c.code));
  }
  // A failed source must not leave an empty target behind.
  EXPECT_FALSE(t.exists("c/dst/x"));
  EXPECT_EQ(t.read("c/src/load.llf"), "load file bytes");
}

TEST_F(DosFiles, CopyWithoutPermissionIsDenied) {
  // Mode bits do not bind the superuser, so the helper returns a reason when they have no effect
  // here, and the test skips instead of failing.
  const std::string why_not = test::where_permissions_bind(t.path(""), [&] {
    ::chmod(t.path("c/dst").c_str(), 0555);
    EXPECT_EQ(dos.copy_file("C:\\src\\load.llf", "C:\\dst\\x").code, err::access_denied);
    ::chmod(t.path("c/src/load.llf").c_str(), 0);
    // Copying to NUL still needs a readable source.
    EXPECT_EQ(dos.copy_file("C:\\src\\load.llf", "NUL").code, err::access_denied);
  });
  if (!why_not.empty()) GTEST_SKIP() << why_not;
}

// The order of the cases matters: the wrong-case name must miss while a.llf still exists, the
// exact name then deletes it, and the same call again finds nothing. Copying, by contrast, accepts
// a source in any case.
TEST_F(DosFiles, DeleteRemovesOnlyTheExactFile) {
  t.file("c/dst/a.llf", "a");
  t.dir("c/dst/subdir");
  struct Case {
    const char* path;
    int code;
  } cases[] = {
      {"C:\\dst\\A.LLF", err::file_not_found},  // names the program made are exact
      {"C:\\dst\\a.llf", 0},
      {"C:\\dst\\a.llf", err::file_not_found},
      {"C:\\nodir\\a.llf", err::path_not_found},
      {"C:\\dst\\subdir", err::access_denied},
      {"C:\\dst\\alias", 0},  // the link goes, not what it points to
      {"Q:\\a.llf", err::invalid_drive},
  };
  for (const Case& c : cases) EXPECT_EQ(dos.delete_file(c.path).code, c.code) << c.path;
  EXPECT_TRUE(t.exists("c/dst/subdir"));
  EXPECT_EQ(t.read("c/src/load.llf"), "load file bytes");
}

// Removing a name needs write permission on its directory, not on the file.
TEST_F(DosFiles, DeleteInAClosedDirectoryIsDenied) {
  t.file("c/dst/a.llf", "a");
  const std::string why_not = test::where_permissions_bind(t.path(""), [&] {
    ::chmod(t.path("c/dst").c_str(), 0555);
    EXPECT_EQ(dos.delete_file("C:\\dst\\a.llf").code, err::access_denied);
    EXPECT_TRUE(t.exists("c/dst/a.llf"));
  });
  if (!why_not.empty()) GTEST_SKIP() << why_not;
}

// Existing is not enough: a directory is refused, and so is a file whose mode forbids reading.
TEST_F(DosFiles, CanOpenPlainFilesOnly) {
  EXPECT_TRUE(dos.can_open("C:\\src\\load.llf"));
  EXPECT_TRUE(dos.can_open("c:\\src\\LOAD.llf"));
  EXPECT_TRUE(dos.can_open("NUL"));
  EXPECT_FALSE(dos.can_open("C:\\src"));
  EXPECT_FALSE(dos.can_open("C:\\src\\none"));
  EXPECT_FALSE(dos.can_open("Q:\\src\\load.llf"));
  const std::string why_not = test::where_permissions_bind(t.path(""), [&] {
    ::chmod(t.path("c/src/load.llf").c_str(), 0);
    EXPECT_FALSE(dos.can_open("C:\\src\\load.llf"));
  });
  if (!why_not.empty()) GTEST_SKIP() << "an unreadable file is not tried: " << why_not;
}

TEST_F(DosFiles, FreeSpaceIsThatOfTheFileSystemTheLocationLiesOn) {
  test::expect_free_space_of([&] { return dos.free_space('C'); }, t.path("c"));
  // Only C:\src exists here, so the answer has to come from the nearest directory that does.
  test::expect_free_space_of([&] { return dos.free_space_of("C:\\src\\not\\yet\\there.llf"); },
                             t.path("c"));
  EXPECT_FALSE(dos.free_space('Q'));
  EXPECT_FALSE(dos.free_space_of("Q:\\x"));

  // The current directory's, however long its path: one that no DOS path can name.
  std::string deep = t.path("c/dst");
  // Each turn adds 51 characters, so the path ends at 600 or more.
  while (deep.size() < 600) {
    deep += "/" + std::string(50, 'd');
    std::filesystem::create_directory(deep);
  }
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(deep);
  EXPECT_FALSE(dos.free_space_of(dos.current()));  // longer than a DOS path may be
  test::expect_free_space_of([&] { return dos.free_space_here(); }, t.path("c"));
  // The working directory belongs to the whole process, so later tests would otherwise start in
  // this deep one.
  std::filesystem::current_path(before);

  // One letter over two file systems: /dev/shm is a mount of its own below /dev.
  struct statvfs dev {
  }, shm{};
  // Equal file system ids mean /dev/shm is no separate mount, and then the check could not tell
  // the two apart.
  if (::statvfs("/dev", &dev) != 0 || ::statvfs("/dev/shm", &shm) != 0 || dev.f_fsid == shm.f_fsid)
    GTEST_SKIP() << "no separate /dev/shm here";
  // The upper-case SHM must be matched to the host's shm first, or the figure would be that of
  // /dev.
  test::expect_free_space_of([&] { return dos.free_space_of("D:\\SHM\\no\\such\\file"); },
                             "/dev/shm");
}

// A file system that counts no blocks at all does not know its room (an SMB client's
// default, and /proc here): that reads as plenty, never as a full disk.
TEST_F(DosFiles, NoBlocksInAllIsUnknownFreeSpaceNotAFullDisk) {
  // The struct keyword is needed because statvfs is also the name of a function.
  struct statvfs proc {};
  if (::statvfs("/proc", &proc) != 0 || proc.f_blocks != 0) GTEST_SKIP() << "no /proc of 0 blocks";
  const Dos here{{{'P', "/proc"}}};
  EXPECT_EQ(here.free_space('P'), std::numeric_limits<uint64_t>::max());
  EXPECT_EQ(here.free_space_of("P:\\self\\x.llf"), std::numeric_limits<uint64_t>::max());
}

}  // namespace
}  // namespace kr
