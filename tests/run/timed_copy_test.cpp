#include "run/timed_copy.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <fstream>
#include <functional>

#include "platform/files/copy.h"
#include "tests/support/tester_fixture.h"

namespace kr::app {
namespace {

// A clock that lets a test look at the files at each reading of the time of day: the
// first reading is the leg's start, the second its finish. The monotonic clock moves
// 3 ms between its readings.
class ProbeClock final : public Clock {
 public:
  std::function<void(int reading)> probe;
  int32_t clock_value() override {
    if (probe) probe(readings_);
    return 1000 + 100 * readings_++;
  }
  int32_t today() override { return 1; }
  int64_t monotonic_ns() override { return mono_ += 3'000'000; }

 private:
  int readings_ = 0;
  int64_t mono_ = 0;
};

// Pages of a file in the page cache, by mincore; -1 when that cannot be seen.
int resident_pages(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) return -1;
  struct stat st {};
  ::fstat(fd, &st);
  const size_t len = static_cast<size_t>(st.st_size);
  void* map = ::mmap(nullptr, len, PROT_READ, MAP_SHARED, fd, 0);
  ::close(fd);
  if (map == MAP_FAILED) return -1;
  const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
  std::vector<unsigned char> vec((len + page - 1) / page);
  int n = -1;
  if (::mincore(map, len, vec.data()) == 0) {
    n = 0;
    for (unsigned char v : vec) n += v & 1;
  }
  ::munmap(map, len);
  return n;
}

// Pages of a file not yet on its storage (dirty or under writeback), by cachestat(2) of
// Linux 6.5; -1 when the kernel does not have it.
int64_t unstored_pages(const std::string& path) {
  struct Range {
    uint64_t off, len;
  } range{0, 0};
  struct Stat {
    uint64_t nr_cache, nr_dirty, nr_writeback, nr_evicted, nr_recently_evicted;
  } st{};
  constexpr long cachestat_call = 451;
  int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) return -1;
  long rc = ::syscall(cachestat_call, fd, &range, &st, 0);
  ::close(fd);
  return rc == 0 ? static_cast<int64_t>(st.nr_dirty + st.nr_writeback) : -1;
}

class TimedCopy : public test::TesterTest {
 protected:
  std::string pattern(size_t n) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 7 + i / 30000) & 0xFF);
    return s;
  }
  ProbeClock probe_clock;
};

TEST_F(TimedCopy, CopiesEveryByteAndReplacesTheTarget) {
  TimedCopier copier(clock, *dos);
  for (size_t size : {size_t{0}, size_t{1}, files::copy_block - 1, files::copy_block,
                      files::copy_block + 1, size_t{2'048'000}}) {
    const std::string bytes = pattern(size);
    write("from/load.llf", bytes);
    write("to/load.llf", std::string(3 * files::copy_block, 'x'));  // longer: must be cut back
    Leg leg = copier.copy("C:\\from\\load.llf", "N:\\load.llf");
    ASSERT_TRUE(leg.status.ok()) << size << leg.status.text;
    EXPECT_EQ(read("to/load.llf"), bytes) << size;
  }
}

// The process's write calls so far (/proc/self/io); -1 when they cannot be read.
int64_t write_calls() {
  std::ifstream in("/proc/self/io");
  std::string name;
  int64_t value = 0;
  while (in >> name >> value)
    if (name == "syscw:") return value;
  return -1;
}

TEST_F(TimedCopy, ReadsAndWritesInBlocksOfTheSizeSet) {
  if (write_calls() < 0) GTEST_SKIP() << "no /proc/self/io";
  const struct {
    int32_t block;
    size_t size;
    int64_t writes;
  } cases[] = {
      {30'000, 2'048'000, 69}, {1'048'576, 2'048'000, 2},  {65'536, 65'536, 1}, {65'536, 65'537, 2},
      {512, 5'000, 10},        {16'777'216, 2'048'000, 1}, {30'000, 0, 0},
  };
  // A first copy does what a process does once (the first of a kind of call).
  write("from/load.llf", pattern(1000));
  ASSERT_TRUE(TimedCopier(clock, *dos).copy("C:\\from\\load.llf", "N:\\load.llf").status.ok());
  for (const auto& c : cases) {
    const std::string bytes = pattern(c.size);
    write("from/load.llf", bytes);
    TimedCopier copier(clock, *dos, c.block);
    const int64_t writes0 = write_calls();
    Leg leg = copier.copy("C:\\from\\load.llf", "N:\\load.llf");
    const int64_t writes1 = write_calls();
    ASSERT_TRUE(leg.status.ok()) << c.block << leg.status.text;
    EXPECT_EQ(writes1 - writes0, c.writes) << c.block << " " << c.size;
    EXPECT_EQ(read("to/load.llf"), bytes) << c.block << " " << c.size;
  }
}

TEST_F(TimedCopy, NullDeviceAndTheFileItselfWriteNothing) {
  TimedCopier copier(clock, *dos);
  const std::string bytes = pattern(70'000);
  write("to/load.llf", bytes);
  EXPECT_TRUE(copier.copy("N:\\load.llf", "NUL").status.ok());
  EXPECT_TRUE(copier.copy("N:\\load.llf", "nul").status.ok());
  // Two spellings of one file: found by device and inode, the source is never truncated.
  EXPECT_TRUE(copier.copy("N:\\load.llf", "C:\\to\\load.llf").status.ok());
  EXPECT_EQ(read("to/load.llf"), bytes);
  EXPECT_EQ(std::filesystem::directory_iterator(path("to"))->path().filename(), "load.llf");
}

TEST_F(TimedCopy, FailuresAreTimedToTheFailureAndReported) {
  write("from/load.llf", "abc");
  std::filesystem::create_directory(path("to/sub"));
  struct Case {
    const char* from;
    const char* to;
    int code;
  } cases[] = {
      {"C:\\from\\none.llf", "N:\\x.llf", err::file_not_found},
      {"C:\\gone\\load.llf", "N:\\x.llf", err::path_not_found},
      {"C:\\from\\load.llf", "N:\\gone\\x.llf", err::path_not_found},
      {"C:\\from\\load.llf", "N:\\sub", err::access_denied},  // a directory is no target
  };
  for (const Case& c : cases) {
    ProbeClock pc;
    Leg leg = TimedCopier(pc, *dos).copy(c.from, c.to);
    EXPECT_EQ(leg.status.code, c.code) << c.from << " -> " << c.to;
    EXPECT_EQ(leg.start, 1000);  // both readings were taken
    EXPECT_EQ(leg.finish, 1100);
    EXPECT_EQ(leg.duration_ns, 3'000'000);  // the monotonic clock's, not the 1 s of the day's
    EXPECT_EQ(leg_etr(leg, 1024), 0);
  }
}

TEST_F(TimedCopy, SourceLeavesTheCacheBeforeTheStartAndTargetIsStoredBeforeTheFinish) {
  struct statfs fs {};
  ASSERT_EQ(::statfs(root.c_str(), &fs), 0);
  if (fs.f_type == TMPFS_MAGIC || fs.f_type == RAMFS_MAGIC)
    GTEST_SKIP() << "the page cache of " << root << " (tmpfs) cannot be dropped";
  const std::string bytes = pattern(1'000'000);
  write("from/load.llf", bytes);
  read("from/load.llf");  // in the cache now, with its pages freshly written
  const int cached = resident_pages(path("from/load.llf"));
  if (cached <= 0) GTEST_SKIP() << "mincore shows no cached pages on this file system";

  int resident_at_start = -1;
  bool target_at_start = true;
  intmax_t target_size_at_finish = -1;
  int64_t unstored_at_finish = -1;
  probe_clock.probe = [&](int reading) {
    struct stat st {};
    if (reading == 0) {
      resident_at_start = resident_pages(path("from/load.llf"));
      target_at_start = ::stat(path("to/load.llf").c_str(), &st) == 0;
    } else if (::stat(path("to/load.llf").c_str(), &st) == 0) {
      target_size_at_finish = st.st_size;
      unstored_at_finish = unstored_pages(path("to/load.llf"));
    }
  };
  Leg leg = TimedCopier(probe_clock, *dos).copy("C:\\from\\load.llf", "N:\\load.llf");
  ASSERT_TRUE(leg.status.ok());
  EXPECT_EQ(resident_at_start, 0) << "of " << cached << " cached pages";
  EXPECT_FALSE(target_at_start);  // nothing of the copy happens before the start
  EXPECT_EQ(target_size_at_finish, 1'000'000);
  if (unstored_at_finish >= 0) {
    EXPECT_EQ(unstored_at_finish, 0);  // on its storage, not only in the cache
  }
  EXPECT_EQ(leg.duration_ns, 3'000'000);  // from the monotonic clock, in full
}

TEST(LegFigures, SecondsAndRateOfALeg) {
  struct Case {
    int64_t ns;
    int code;
    int64_t size;
    double seconds, etr;
  } cases[] = {
      {0, 0, 1024, 0.04, 25.0},                           // a duration of 0 counts as 0.04
      {3'000'000, 0, 2'048'000, 0.003, 2'000'000 / 3.0},  // milliseconds are kept
      {2'000'000'000, 0, 65536, 2.0, 32.0},
      {1'500'000'000, err::path_not_found, 65536, 1.5, 0},  // a failed leg moved nothing
  };
  for (const Case& c : cases) {
    Leg leg{FileStatus::of(c.code), 1, 2, c.ns};
    EXPECT_DOUBLE_EQ(leg_seconds(leg), c.seconds) << c.ns;
    EXPECT_NEAR(leg_etr(leg, c.size), c.etr, 1e-6) << c.ns;
  }
}

}  // namespace
}  // namespace kr::app
