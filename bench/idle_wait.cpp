/*
 * Lets the console wait for a key until a deadline over a terminal that never delivers one, and
 * reports the CPU time spent beside the wall time.
 */
#include "bench/idle_wait.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <unistd.h>

#include "platform/clock/clock.h"
#include "platform/console/console.h"
#include "platform/system/exit_list.h"
#include "platform/terminal/terminal.h"

namespace kr::bench {

namespace {

// A terminal whose keyboard is a pipe nobody writes to: a read waits in poll() exactly as
// the real backend waits on its input.
class IdleTerminal final : public Terminal {
 public:
  IdleTerminal() {
    // Both ends stay open here: with the write end closed, poll() would report a hang-up at once
    // instead of waiting. If no pipe can be made, poll() ignores the negative descriptor and still
    // waits out its timeout.
    if (pipe2(fds_, O_CLOEXEC) != 0) fds_[0] = fds_[1] = -1;
  }
  ~IdleTerminal() override {
    close(fds_[0]);
    close(fds_[1]);
  }
  // A copy would close the same two descriptors a second time.
  IdleTerminal(const IdleTerminal&) = delete;
  IdleTerminal& operator=(const IdleTerminal&) = delete;

  void present(const Screen&) override {}
  std::optional<int> read_key(int timeout_ms) override {
    pollfd p{fds_[0], POLLIN, 0};
    poll(&p, 1, timeout_ms);
    return std::nullopt;
  }
  void bell() override {}
  void suspend() override {}
  void resume() override {}

 private:
  int fds_[2];
};

double cpu_s(const timeval& t) {
  return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6;
}

}  // namespace

WaitCost measure_wait(double seconds) {
  SystemClock clock;
  IdleTerminal term;
  ExitList exits;
  Console con(term, clock, exits);
  rusage before{}, after{};
  // Usage is read outside the two clock readings, and it covers the whole process, whichever
  // thread does the work.
  getrusage(RUSAGE_SELF, &before);
  const int64_t start = clock.monotonic_ns();
  con.get_key_until(start + static_cast<int64_t>(seconds * 1e9));
  const int64_t end = clock.monotonic_ns();
  getrusage(RUSAGE_SELF, &after);
  return {static_cast<double>(end - start) / 1e9, cpu_s(after.ru_utime) - cpu_s(before.ru_utime),
          cpu_s(after.ru_stime) - cpu_s(before.ru_stime)};
}

}  // namespace kr::bench
