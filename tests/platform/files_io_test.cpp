// The owned descriptor and the whole read and write loops, on real files, pipes and
// devices.
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <thread>
#include <type_traits>

#include <gtest/gtest.h>

#include "platform/files/fd.h"
#include "platform/files/whole_io.h"
#include "tests/support/dos_temp_tree.h"

namespace kr::files {
namespace {

std::string pattern(size_t n) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
  return s;
}

bool is_open(int fd) {
  return ::fcntl(fd, F_GETFD) != -1;
}

TEST(Fd, OwnsOneDescriptorAndClosesItWhenItGoes) {
  static_assert(!std::is_copy_constructible_v<Fd> && !std::is_copy_assignable_v<Fd>);
  int number = -1;
  {
    Fd a = open_fd("/dev/null", O_RDONLY);
    ASSERT_TRUE(a.valid());
    number = a.get();
    EXPECT_EQ(::fcntl(number, F_GETFD) & FD_CLOEXEC, FD_CLOEXEC);
    Fd b(std::move(a));
    EXPECT_FALSE(a.valid());
    EXPECT_EQ(b.get(), number);
    Fd c = open_fd("/dev/zero", O_RDONLY);
    const int other = c.get();
    c = std::move(b);  // c's own descriptor goes, b's moves in
    EXPECT_FALSE(is_open(other));
    EXPECT_EQ(c.get(), number);
    EXPECT_TRUE(is_open(number));
  }
  EXPECT_FALSE(is_open(number));
}

TEST(Fd, CloseReportsTheErrorOfTheClose) {
  Fd none;
  EXPECT_EQ(none.close(), 0);
  Fd fine = open_fd("/dev/null", O_WRONLY);
  EXPECT_EQ(fine.close(), 0);
  EXPECT_FALSE(fine.valid());
  // A descriptor someone else closed already: close(2) itself fails.
  Fd stale = open_fd("/dev/null", O_WRONLY);
  ASSERT_EQ(::close(stale.get()), 0);
  EXPECT_EQ(stale.close(), EBADF);
  EXPECT_FALSE(stale.valid());
}

TEST(Fd, OpenFailureLeavesErrno) {
  test::TempTree t;
  errno = 0;
  const Fd fd = open_fd(t.path("none/x"), O_RDONLY);
  EXPECT_FALSE(fd.valid());
  EXPECT_EQ(errno, ENOENT);
}

TEST(WholeIo, WritesAndReadsEveryByteAtThePositionAndAtOffsets) {
  test::TempTree t;
  const std::string bytes = pattern(200'000);
  Fd fd = open_fd(t.path("f"), O_RDWR | O_CREAT, 0666);
  ASSERT_TRUE(fd.valid());
  ASSERT_TRUE(write_all(fd.get(), bytes.data(), 100'000));
  ASSERT_TRUE(write_all(fd.get(), bytes.data() + 150'000, 50'000, 150'000));
  ASSERT_TRUE(write_all(fd.get(), bytes.data() + 100'000, 50'000));  // the position is kept
  EXPECT_EQ(t.read("f"), bytes);

  std::string back(bytes.size() + 10, '?');
  EXPECT_EQ(read_full(fd.get(), back.data(), 1000, 0), 1000);
  EXPECT_EQ(back.substr(0, 1000), bytes.substr(0, 1000));
  EXPECT_EQ(read_full(fd.get(), back.data(), back.size(), 0),
            static_cast<ssize_t>(bytes.size()));  // fewer only at the end
  EXPECT_EQ(back.substr(0, bytes.size()), bytes);
  EXPECT_EQ(read_full(fd.get(), back.data(), back.size(), 300'000), 0);
  ASSERT_EQ(::lseek(fd.get(), 199'990, SEEK_SET), 199'990);
  EXPECT_EQ(read_full(fd.get(), back.data(), 100), 10);
  EXPECT_EQ(back.substr(0, 10), bytes.substr(199'990));
}

TEST(WholeIo, FailuresReturnTheirErrno) {
  Fd full = open_fd("/dev/full", O_WRONLY);
  ASSERT_TRUE(full.valid());
  errno = 0;
  EXPECT_FALSE(write_all(full.get(), "abc", 3));
  EXPECT_EQ(errno, ENOSPC);
  Fd write_only = open_fd("/dev/null", O_WRONLY);
  char c;
  EXPECT_EQ(read_full(write_only.get(), &c, 1), -1);
  EXPECT_EQ(errno, EBADF);
  EXPECT_TRUE(write_all(write_only.get(), "", 0));  // nothing to write is no error
}

// A pipe is read in pieces as they come, and a signal without SA_RESTART breaks a blocked
// read or write (EINTR, or a short write of what the pipe took); the loops go on.
void ignore_signal(int) {}

TEST(WholeIo, PiecesAndSignalsLoseNoBytesOnAPipe) {
  struct sigaction quiet {
  }, before{};
  quiet.sa_handler = ignore_signal;  // no SA_RESTART: the calls come back early
  sigemptyset(&quiet.sa_mask);
  ASSERT_EQ(::sigaction(SIGUSR1, &quiet, &before), 0);

  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  Fd in(ends[0]), out(ends[1]);
  const std::string bytes = pattern(1'000'000);  // far more than the pipe holds
  bool written = false;
  std::thread writer([&] {
    written = write_all(out.get(), bytes.data(), bytes.size());
    out.reset();  // the end of the data, even when the write gave up
  });
  std::string got(bytes.size(), '?');
  ssize_t n = -1;
  std::thread reader([&] {
    // Read slowly at first, so the writer blocks on a full pipe.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    n = read_full(in.get(), got.data(), got.size());
  });
  for (int i = 0; i < 5; ++i) {
    ::pthread_kill(writer.native_handle(), SIGUSR1);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  writer.join();
  reader.join();
  EXPECT_TRUE(written);
  EXPECT_EQ(n, static_cast<ssize_t>(bytes.size()));
  EXPECT_TRUE(got == bytes);

  // A reader blocked on an empty pipe, interrupted before the data comes.
  ASSERT_EQ(::pipe(ends), 0);
  in = Fd(ends[0]);
  out = Fd(ends[1]);
  std::string late(10, '?');
  std::thread waiting([&] { n = read_full(in.get(), late.data(), late.size()); });
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ::pthread_kill(waiting.native_handle(), SIGUSR1);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_TRUE(write_all(out.get(), "01234", 5));
  ::pthread_kill(waiting.native_handle(), SIGUSR1);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_TRUE(write_all(out.get(), "56789", 5));
  waiting.join();
  EXPECT_EQ(n, 10);
  EXPECT_EQ(late, "0123456789");
  ::sigaction(SIGUSR1, &before, nullptr);
}

}  // namespace
}  // namespace kr::files
