// Record files against the host: missing paths, permissions, a full disk, copies and the
// directory lock.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/records/record_file.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/record_test_dir.h"
#include "tests/support/unprivileged.h"

namespace kr {
namespace {

using test::FileSizeLimit;

using test::add_sample;
using test::read_bytes;
using test::sample_of;

// Holds a temporary directory and the path of a results file in it. dir must stay declared before
// path, which is initialised from it.
class RecordErrorsTest : public ::testing::Test {
 protected:
  test::TempDir dir;
  std::string path = dir.file("korvalen.dat");

  // Sample n lands in record n, so tests can use one number for both. The file is closed on
  // return.
  void make_results(int count) {
    RecordFile f(path, test::results_format());
    ASSERT_TRUE(f.create());
    for (int16_t n = 1; n <= count; ++n) ASSERT_TRUE(add_sample(f, n, n * 1.5));
  }
};

// The code depends on whether the directory exists, not on the operation: create() does not make
// missing directories, so it reports 3 just as open() does.
TEST_F(RecordErrorsTest, MissingFileIs2AndMissingDirectoryIs3) {
  struct Case {
    std::string path;
    bool create;
    int code;
    const char* text;
  };
  for (const Case& c : {Case{dir.file("none.dat"), false, 2, "File Not Found"},
                        Case{dir.file("nodir/none.dat"), false, 3, "Path Not Found"},
                        Case{dir.file("nodir/none.dat"), true, 3, "Path Not Found"}}) {
    RecordFile f(c.path, test::results_format());
    EXPECT_FALSE(c.create ? f.create() : f.open()) << c.path;
    EXPECT_EQ(f.error(), c.code) << c.path;
    EXPECT_EQ(f.error_text(), c.text) << c.path;
    // Asking for the record count tries to open the file once more, so the error checked next is a
    // fresh one and must come out the same.
    EXPECT_EQ(f.records(), 0);
    EXPECT_EQ(f.error(), c.code) << "the next use tries again";
  }
}

TEST_F(RecordErrorsTest, NoAccessIs5) {
  // Root is not held back by permission bits, so the body runs where they do count. If that cannot
  // be arranged, the returned reason becomes the skip message.
  const std::string why_not = test::where_permissions_bind(dir.path(), [&] {
    make_results(2);
    std::string locked = dir.file("locked");
    std::filesystem::create_directory(locked);
    ::chmod(locked.c_str(), 0500);
    RecordFile in_locked(locked + "/korvalen.dat", test::results_format());
    EXPECT_FALSE(in_locked.create());
    EXPECT_EQ(in_locked.error(), err::access_denied);
    EXPECT_EQ(in_locked.error_text(), "Access Denied");

    RecordFile source(path, test::results_format());
    // The source itself is readable; the error reported by the source object is about the target's
    // directory.
    EXPECT_FALSE(source.copy_to(locked + "/RUN1.KRD"));
    EXPECT_EQ(source.error(), err::access_denied);
    // Closed before the mode changes below, since permissions are checked when a file is opened
    // and a descriptor already open would keep its access.
    source.close();

    ::chmod(path.c_str(), 0);
    RecordFile unreadable(path, test::results_format());
    EXPECT_FALSE(unreadable.open());
    EXPECT_EQ(unreadable.error(), err::access_denied);

    ::chmod(path.c_str(), 0444);  // read-only: readable, not writable
    RecordFile read_only(path, test::results_format());
    // Lack of write access alone does not make open() fail; the refusal comes with the first add,
    // which must leave the count at 2.
    ASSERT_TRUE(read_only.open()) << read_only.error_text();
    ASSERT_TRUE(read_only.get(2));
    EXPECT_EQ(sample_of(read_only), 2);
    EXPECT_FALSE(add_sample(read_only, 3));
    EXPECT_EQ(read_only.error(), err::access_denied);
    EXPECT_EQ(read_only.records(), 2);
  });
  if (!why_not.empty()) GTEST_SKIP() << why_not;
}

// A directory in a file's place cannot be opened, by root neither: an access error that
// names the file it is about, not damage to rebuild.
TEST_F(RecordErrorsTest, AFileThatCannotBeOpenedIsTheOneNamed) {
  const std::string data = dir.file("krconfig.dat"), memo = dir.file("krconfig.mem");
  // Each file in turn is replaced by a directory. The files are made afresh in every round, and
  // the directory is removed at the end so that the next round can do so.
  for (const std::string& blocked : {data, memo}) {
    {
      RecordFile made(data, test::config_format());
      ASSERT_TRUE(made.create());
    }
    std::filesystem::remove(blocked);
    std::filesystem::create_directory(blocked);
    RecordFile f(data, test::config_format());
    EXPECT_FALSE(f.open()) << blocked;
    EXPECT_EQ(f.error(), err::access_denied) << blocked;
    EXPECT_EQ(f.failed_path(), blocked);
    EXPECT_FALSE(f.create()) << blocked;
    EXPECT_EQ(f.failed_path(), blocked);
    // create() must fail without clearing away what stands in its place.
    EXPECT_TRUE(std::filesystem::is_directory(blocked));
    std::filesystem::remove(blocked);
  }
}

TEST_F(RecordErrorsTest, FullDiskIs39AndHeldRecordsStayForALaterFlush) {
  make_results(1);
  RecordFile f(path, test::results_format());
  ASSERT_TRUE(f.open());
  f.set_buffered(true);
  // Samples 2 to 40 are 39 records, all in memory so far; on disk there is still one.
  for (int16_t n = 2; n <= 40; ++n) ASSERT_TRUE(add_sample(f, n));
  const size_t before = read_bytes(path).size();
  {
    // The 39 records need 4758 bytes. Of the 1000 allowed, eight whole records take 976, so
    // writing stops inside the ninth and the flush has to take back what it had written.
    FileSizeLimit limit(before + 1000);
    EXPECT_FALSE(f.flush());
    EXPECT_EQ(f.error(), err::disk_full);
    EXPECT_EQ(f.error_text(), "Disk Full");
    EXPECT_EQ(f.held(), 39);
    EXPECT_EQ(read_bytes(path).size(), before);  // no half-written records left behind

    // Switching buffering off cannot drop the held records either: the full disk is reported and
    // they stay for the flush below.
    f.set_buffered(false);
    EXPECT_EQ(f.error(), err::disk_full);
    f.set_buffered(true);
    // A copy has to flush the held records first, so it meets the same full disk.
    EXPECT_FALSE(f.copy_to(dir.file("RUN1.KRD")));
    EXPECT_EQ(f.error(), err::disk_full);
  }
  // The limit ended with the block above. All 39 records must still be there, which makes 40 with
  // the one on disk.
  ASSERT_TRUE(f.flush()) << f.error_text();
  f.close();
  ASSERT_TRUE(f.open()) << f.error_text();
  EXPECT_EQ(f.records(), 40);
}

TEST_F(RecordErrorsTest, UnbufferedAddOnAFullDiskAddsNothing) {
  make_results(1);
  RecordFile f(path, test::results_format());
  ASSERT_TRUE(f.open());
  {
    // Ten bytes of room for a record of 122, so the add fails partway.
    FileSizeLimit limit(read_bytes(path).size() + 10);
    EXPECT_FALSE(add_sample(f, 2));
    EXPECT_EQ(f.error(), err::disk_full);
  }
  EXPECT_EQ(f.records(), 1);
  // An unbuffered add that fails is not kept for later. The caller has to add the record again, as
  // the next line does.
  EXPECT_EQ(f.held(), 0);
  ASSERT_TRUE(add_sample(f, 2));
  ASSERT_TRUE(f.open()) << f.error_text();
  EXPECT_EQ(f.records(), 2);
}

TEST_F(RecordErrorsTest, FormatThatCannotBeStoredIsRefusedAndCreatesNothing) {
  // Besides the key bounds (9 + 2 is past 10), this covers a key width of 3, a record length of 0,
  // an empty type name, and a type of nine characters where the header has room for eight.
  const RecordFormat formats[] = {
      {"SNO", 1, KeyDef{0, 2}, 0},   // a key wider than the record
      {"SNO", 10, KeyDef{9, 2}, 0},  // a key past its end
      {"SNO", 10, KeyDef{0, 3}, 0}, {"SNO", 0, std::nullopt, 0},
      {"", 10, std::nullopt, 0},    {"LONGTYPE9", 10, std::nullopt, 0},
  };
  for (const RecordFormat& fmt : formats) {
    RecordFile f(dir.file("odd.dat"), fmt);
    EXPECT_FALSE(f.create()) << fmt.type << " " << fmt.record_length;
    EXPECT_EQ(f.error(), err::bad_record_file);
    EXPECT_EQ(f.error_text(), "Bad File Layout");
    // The format is checked before anything is opened, so a refused one leaves no empty file
    // behind.
    EXPECT_FALSE(test::exists(dir.file("odd.dat")));
  }
}

TEST_F(RecordErrorsTest, CopyTakesTheDataFileWithItsKeyOrMemoFile) {
  make_results(3);
  RecordFile results(path, test::results_format());
  results.set_buffered(true);
  ASSERT_TRUE(add_sample(results, 4));  // held: the copy flushes it first
  ASSERT_TRUE(results.copy_to(dir.file("RUN1.KRD"))) << results.error_text();
  EXPECT_EQ(results.held(), 0);
  EXPECT_EQ(read_bytes(dir.file("RUN1.KRD")), read_bytes(path));
  // The companion is named after the target, not the source: RUN1.KRD gets RUN1.k01.
  EXPECT_EQ(read_bytes(dir.file("RUN1.k01")), read_bytes(dir.file("korvalen.k01")));
  RecordFile saved(dir.file("RUN1.KRD"), test::results_format());
  ASSERT_TRUE(saved.open()) << saved.error_text();
  EXPECT_EQ(saved.records(), 4);

  RecordFile config(dir.file("krconfig.dat"), test::config_format());
  ASSERT_TRUE(config.create());
  config.clear_buffer();
  config.memo = "a comment";
  ASSERT_TRUE(config.add());
  ASSERT_TRUE(config.copy_to(dir.file("CFG.hdr")));
  EXPECT_EQ(read_bytes(dir.file("CFG.hdr")), read_bytes(dir.file("krconfig.dat")));
  EXPECT_EQ(read_bytes(dir.file("CFG.mem")), read_bytes(dir.file("krconfig.mem")));
  EXPECT_FALSE(test::exists(dir.file("CFG.k01")));  // a file without a key has no key file
}

TEST_F(RecordErrorsTest, CopyOntoItselfUnderAnySpellingDoesNothing) {
  make_results(2);
  const std::vector<uint8_t> data = read_bytes(path), keys = read_bytes(dir.file("korvalen.k01"));
  std::filesystem::create_directory(dir.file("sub"));
  // A hard link is the same file under a name that no tidying of paths would reveal, so the copy
  // has to compare the files themselves. Otherwise, opening the target for writing would empty the
  // source.
  std::filesystem::create_hard_link(path, dir.file("sub/link.dat"));
  RecordFile f(path, test::results_format());
  for (const std::string& target : {path, dir.file("./korvalen.dat"),
                                    dir.file("sub/../korvalen.dat"), dir.file("sub/link.dat")}) {
    EXPECT_TRUE(f.copy_to(target)) << target << ": " << f.error_text();
    EXPECT_EQ(read_bytes(path), data) << target;
    EXPECT_EQ(read_bytes(dir.file("korvalen.k01")), keys) << target;
  }
  // The key file is not copied under the link's name either: the whole copy is skipped, not just
  // its data part.
  EXPECT_FALSE(test::exists(dir.file("sub/link.k01")));
}

TEST_F(RecordErrorsTest, CopyIntoAMissingDirectoryIs3) {
  make_results(1);
  RecordFile f(path, test::results_format());
  EXPECT_FALSE(f.copy_to(dir.file("nodir/RUN1.KRD")));
  EXPECT_EQ(f.error(), err::path_not_found);
  // The failed copy leaves the source usable. The operands run from left to right, so records() is
  // a new use that has cleared the copy's error before error() is read.
  EXPECT_TRUE(f.records() == 1 && f.error() == 0);
}

TEST_F(RecordErrorsTest, SecondLockOnTheDirectoryIsRefusedUntilTheFirstGoes) {
  std::string lock = dir.file("korvalen.lck");
  // Both locks are in one process and must still exclude each other. flock does that because it
  // belongs to the opened file, not to the process.
  DirLock first, second;
  EXPECT_TRUE(first.acquire(lock).ok());
  FileStatus refused = second.acquire(lock);
  EXPECT_EQ(refused.code, err::in_use);
  EXPECT_EQ(refused.text, "Files In Use");
  first.release();
  EXPECT_TRUE(second.acquire(lock).ok());
  // Having held the lock earlier gives no claim to it: first must now wait for second.
  EXPECT_EQ(first.acquire(lock).code, err::in_use);

  DirLock nowhere;
  EXPECT_EQ(nowhere.acquire(dir.file("nodir/korvalen.lck")).code, err::path_not_found);
}

// The temporary stream is closed at the end of the statement, so the text is on file before the
// next line runs.
void put(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}
std::string got(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The array starts zeroed and one byte is held back from the call, so the name is terminated even
// if it was cut. It must match the name that the lock writes into its owner file.
std::string this_host() {
  char name[256] = {};
  gethostname(name, sizeof name - 1);
  return name;
}

// Another client of the same share sees the lock file through a mount of its own, where
// flock does not reach; what it finds is the owner file beside the lock.
TEST_F(RecordErrorsTest, AnOwnerFileOfAnotherClientKeepsTheDirectoryInUse) {
  const std::string lock = dir.file("korvalen.lck"), owner = DirLock::owner_path(lock);
  // The child supplies the number of a process that is alive and not this one.
  pid_t child = fork();
  if (child == 0) {
    pause();
    // _exit, so that the child never returns into the test runner or runs its exit handlers.
    _exit(0);
  }
  ASSERT_GT(child, 0);
  struct Case {
    std::string holder;
    int code;
  };
  // The directory counts as in use whenever the holder cannot be shown to have ended. Process 1 of
  // another machine cannot be looked up from here, and a line without host, number and newline may
  // still be in the writing.
  const Case cases[] = {
      {this_host() + " " + std::to_string(child) + "\n", err::in_use},  // alive on this host
      {"far-away-host 1\n", err::in_use},                               // another machine
      {"half a li", err::in_use},                                       // being written
  };
  for (const Case& c : cases) {
    put(owner, c.holder);
    // Nobody holds the flock at this point, so a refusal can come from the owner file alone.
    DirLock second;
    EXPECT_EQ(second.acquire(lock).code, c.code) << c.holder;
    EXPECT_EQ(got(owner), c.holder) << "the holder's owner file was touched";
  }
  kill(child, SIGKILL);
  // Collecting the child matters: until then, an ended process keeps its number and would still
  // look alive to the lock.
  waitpid(child, nullptr, 0);
  // Its holder has ended: the lock is taken over, the owner file names us, and goes with us.
  put(owner, this_host() + " " + std::to_string(child) + "\n");
  {
    DirLock taken;
    ASSERT_TRUE(taken.acquire(lock).ok());
    EXPECT_EQ(got(owner), this_host() + " " + std::to_string(getpid()) + "\n");
    // Now both guards are in place, the flock and an owner file naming this living process, and a
    // second lock is refused.
    DirLock again;
    EXPECT_EQ(again.acquire(lock).code, err::in_use);
  }
  // The destructor released the lock and removed the owner file with it; one left behind would
  // name a process that no longer holds the directory.
  EXPECT_FALSE(std::filesystem::exists(owner));
}

}  // namespace
}  // namespace kr
