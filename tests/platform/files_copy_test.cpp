// The one copy loop and its ends, on real files: every byte across block boundaries, the
// file itself under other names, the DOS numbers of failures, and a target left open for
// its caller.
#include "platform/files/copy.h"

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/dos_temp_tree.h"
#include "tests/support/small_disk.h"

namespace kr::files {
namespace {

std::string pattern(size_t n) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 7 + i / copy_block) & 0xFF);
  return s;
}

class FilesCopy : public ::testing::Test {
 protected:
  test::TempTree t;
  void SetUp() override {
    t.dir("dir/sub");
    t.file("dir/src", "source bytes");
  }
};

TEST_F(FilesCopy, CopiesEveryByteAcrossTheBlocksAndReplacesTheTarget) {
  for (size_t size :
       {size_t{0}, size_t{1}, copy_block - 1, copy_block, copy_block + 1, 3 * copy_block + 7}) {
    const std::string bytes = pattern(size);
    t.file("dir/from", bytes);
    t.file("dir/to", std::string(4 * copy_block, 'x'));  // longer: must be cut back
    const FileStatus s = copy_file(t.path("dir/from"), t.path("dir/to"));
    ASSERT_TRUE(s.ok()) << size << ": " << s.text;
    const std::string copied = t.read("dir/to");
    ASSERT_EQ(copied.size(), size);
    EXPECT_TRUE(copied == bytes) << "the bytes of a copy of " << size;
    EXPECT_EQ(t.read("dir/from"), bytes) << size;
  }
  ASSERT_TRUE(copy_file(t.path("dir/src"), t.path("dir/new")).ok());  // made when missing
  EXPECT_EQ(t.read("dir/new"), "source bytes");
}

TEST_F(FilesCopy, TheFileItselfUnderAnotherNameIsFoundAndNeverCut) {
  std::filesystem::create_hard_link(t.path("dir/src"), t.path("dir/sub/link"));
  std::filesystem::create_symlink(t.path("dir/src"), t.path("dir/alias"));
  t.file("dir/other", "source bytes");  // the same bytes, another file
  const Fd src = open_fd(t.path("dir/src"), O_RDONLY);
  struct Case {
    std::string name;
    bool same;
  } cases[] = {
      {t.path("dir/src"), true},   {t.path("dir/sub/../src"), true},
      {t.path("dir/./src"), true}, {t.path("dir/sub/link"), true},
      {t.path("dir/alias"), true}, {t.path("dir/other"), false},
      {t.path("dir/none"), false}, {t.path("nodir/../dir/src"), false},
  };
  // The kernel tells of every close of the file after writing, under whatever name.
  const Fd events(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
  ASSERT_TRUE(events.valid());
  ASSERT_GE(::inotify_add_watch(events.get(), t.path("dir/src").c_str(), IN_CLOSE_WRITE), 0);
  for (const Case& c : cases) {
    EXPECT_EQ(is_same_file(src.get(), c.name), c.same) << c.name;
    if (!c.same) continue;
    EXPECT_TRUE(copy_file(t.path("dir/src"), c.name).ok()) << c.name;
    EXPECT_EQ(t.read("dir/src"), "source bytes") << c.name;
    char event[sizeof(inotify_event) + NAME_MAX + 1];
    EXPECT_EQ(::read(events.get(), event, sizeof event), -1)
        << c.name << ": the source was opened for writing";
    const CopySource from = open_source(t.path("dir/src"));
    const CopyTarget to = open_target(from, c.name);
    EXPECT_TRUE(to.status.ok() && to.itself) << c.name;
    EXPECT_FALSE(to.fd.valid()) << "the source itself is never opened for writing";
  }
}

TEST_F(FilesCopy, FailuresHaveTheirDosNumbers) {
  t.file("dir/plain", "x");
  struct Case {
    std::string from, to;
    int code;
  } cases[] = {
      {t.path("dir/none"), t.path("dir/x"), err::file_not_found},
      {t.path("nodir/none"), t.path("dir/x"), err::path_not_found},
      {t.path("dir/plain/none"), t.path("dir/x"), err::path_not_found},
      {t.path("dir/src"), t.path("nodir/x"), err::path_not_found},
      {t.path("dir/src"), t.path("dir/plain/x"), err::path_not_found},
      {t.path("dir"), t.path("dir/x"), err::access_denied},        // a directory is no source
      {t.path("dir/src"), t.path("dir/sub"), err::access_denied},  // nor a target
      // Only plain files are copied, so nothing waits on a pipe or a device for a peer.
      {t.path("dir/src"), "/dev/full", err::access_denied},
      {"/dev/zero", t.path("dir/x"), err::access_denied},
      {t.path("dir/fifo"), t.path("dir/x"), err::access_denied},
      {t.path("dir/src"), t.path("dir/fifo"), err::access_denied},
  };
  ASSERT_EQ(::mkfifo(t.path("dir/fifo").c_str(), 0600), 0);
  for (const Case& c : cases) {
    const FileStatus s = copy_file(c.from, c.to);
    EXPECT_EQ(s.code, c.code) << c.from << " -> " << c.to;
    EXPECT_EQ(s.text, error_text(c.code)) << c.from << " -> " << c.to;
  }
  EXPECT_FALSE(t.exists("dir/x"));
  EXPECT_EQ(t.read("dir/src"), "source bytes");
}

TEST_F(FilesCopy, TheLoopLeavesTheTargetOpenForItsCaller) {
  const std::string bytes = pattern(2 * copy_block + 5);
  t.file("dir/from", bytes);
  const CopySource from = open_source(t.path("dir/from"));
  ASSERT_TRUE(from.status.ok());
  EXPECT_TRUE(from.regular);
  CopyTarget to = open_target(from, t.path("dir/to"));
  ASSERT_TRUE(to.status.ok() && !to.itself);
  ASSERT_TRUE(copy_blocks(from, to).ok());
  ASSERT_TRUE(to.fd.valid());
  EXPECT_EQ(::fdatasync(to.fd.get()), 0);  // what a timed copy does before its second reading
  EXPECT_TRUE(close_target(to).ok());
  EXPECT_FALSE(to.fd.valid());
  EXPECT_TRUE(t.read("dir/to") == bytes);

  // The null device is a target too, but no source: only plain files are read.
  const CopySource null = open_source("/dev/null");
  EXPECT_EQ(null.status.code, err::access_denied);
  EXPECT_FALSE(null.regular);
  CopyTarget nowhere = open_target(from, "/dev/null");
  ASSERT_TRUE(nowhere.status.ok());
  ASSERT_EQ(::lseek(from.fd.get(), 0, SEEK_SET), 0);
  EXPECT_TRUE(copy_blocks(from, nowhere).ok());
  EXPECT_TRUE(close_target(nowhere).ok());
}

TEST_F(FilesCopy, AnErrorOfTheCloseIsAWriteError) {
  const CopySource from = open_source(t.path("dir/src"));
  CopyTarget to = open_target(from, t.path("dir/to"));
  ASSERT_TRUE(copy_blocks(from, to).ok());
  ASSERT_EQ(::close(to.fd.get()), 0);  // gone behind its owner's back: close(2) fails
  const FileStatus s = close_target(to);
  EXPECT_EQ(s.code, err::access_denied);  // EBADF, the handle DOS would refuse
  EXPECT_EQ(s.text, "Access Denied");
}

// A disk that fills during the copy: the write that finds no room is a full disk.
TEST_F(FilesCopy, AFullDiskIsDiskFull) {
  test::SmallDisk disk(t.dir("small"), "64k");
  if (!disk.mounted()) GTEST_SKIP() << "needs a tmpfs mount (root in a mount namespace)";
  t.file("dir/big", pattern(4 * copy_block));
  const FileStatus s = copy_file(t.path("dir/big"), t.path("small/big"));
  EXPECT_EQ(s.code, err::disk_full);
  EXPECT_EQ(s.text, "Disk Full");
}

}  // namespace
}  // namespace kr::files
