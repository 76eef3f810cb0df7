#include "bench/results_screens.h"

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "core/config_summary.h"
#include "core/tester.h"
#include "platform/clock/clock.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "platform/screen/keys.h"
#include "platform/system/exit_list.h"
#include "platform/system/system.h"
#include "platform/terminal/ncurses_terminal.h"
#include "results/browser.h"
#include "results/export.h"

namespace kr::bench {

namespace {

constexpr int full_file = 32'767;

// The real backend, but the first key the browser waits for is Esc at once: by then it
// has shown its first page, so the time until that wait is the time it took to open.
class TimedTerminal final : public Terminal {
 public:
  TimedTerminal(NcursesTerminal& real, Clock& clock) : real_(real), clock_(clock) {}
  void present(const Screen& s) override { real_.present(s); }
  std::optional<int> read_key(int) override {
    first_wait_ns = clock_.monotonic_ns();
    return key::Esc;
  }
  void bell() override { real_.bell(); }
  void suspend() override { real_.suspend(); }
  void resume() override { real_.resume(); }
  int64_t first_wait_ns = 0;

 private:
  NcursesTerminal& real_;
  Clock& clock_;
};

bool fill(app::Tester& t) {
  using namespace app;
  set_defaults(t.SNC);
  t.SNC.FS_SIZE = 65'536;
  if (!t.config.create()) return false;
  encode(t.SNC, t.config);
  if (!t.config.add() || !t.results.create()) return false;
  for (int n = 1; n <= full_file; ++n) {
    SnoRecord r;
    r.RECNO = static_cast<int16_t>(n);
    r.W_START = 3'600'000 + n;
    r.W_FINISH = r.W_START + 50;
    r.W_HOWLONG = 0.5;
    r.W_KBSEC = 128;
    encode(r, t.results);
    if (!t.results.add()) return false;
  }
  return t.results.flush();
}

// In the child, on the pseudo-terminal: one line of figures (or "FAILED why") to out.
int measure(const std::string& dir, int rounds, int out) {
  setenv("TERM", "xterm-256color", 1);
  NcursesTerminal real;
  SystemClock clock;
  TimedTerminal term(real, clock);
  ExitList exits;
  exits.add("terminal", [&] { real.shutdown(); });
  Console con(term, clock, exits);
  Dos dos(DriveMap{{'L', dir}});
  SystemMemory mem;
  SystemRandom rng;
  app::Tester t(app::Platform{con, dos, mem, rng}, dir);
  std::string line = "FAILED cannot write the results file\n";
  if (fill(t)) {
    double e_sum = 0, e_max = 0, b_sum = 0, b_max = 0;
    for (int i = 0; i < rounds; ++i) {
      int64_t start = clock.monotonic_ns();
      if (!app::EXPORT(t, "L:\\BENCH.PRN").ok()) break;
      const double e = static_cast<double>(clock.monotonic_ns() - start) / 1e9;
      start = clock.monotonic_ns();
      app::LDVIEW(t);
      const double b = static_cast<double>(term.first_wait_ns - start) / 1e9;
      e_sum += e, b_sum += b;
      e_max = std::max(e_max, e), b_max = std::max(b_max, b);
      char buf[128];
      std::snprintf(buf, sizeof buf, "%d %.6f %.6f %.6f %.6f\n", i + 1, e_sum / (i + 1), e_max,
                    b_sum / (i + 1), b_max);
      line = buf;
    }
  }
  real.shutdown();
  return write(out, line.data(), line.size()) == static_cast<ssize_t>(line.size()) ? 0 : 1;
}

}  // namespace

ScreenTimes time_results_screens(const std::string& dir, int rounds) {
  ScreenTimes times;
  const std::string work = dir + "/screens";
  std::filesystem::create_directories(work);
  int fds[2];
  if (pipe(fds) != 0) return {"no pipe"};
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  int master = -1;
  const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  if (pid < 0) return {"no pseudo-terminal"};
  if (pid == 0) {
    close(fds[0]);
    _exit(measure(work, rounds, fds[1]));
  }
  close(fds[1]);
  // The terminal's side: everything the program writes is read as it comes.
  char buf[65536];
  while (true) {
    pollfd p{master, POLLIN, 0};
    if (poll(&p, 1, 1000) < 0) break;
    if ((p.revents & (POLLIN | POLLHUP | POLLERR)) && read(master, buf, sizeof buf) <= 0) break;
  }
  int status = 0;
  waitpid(pid, &status, 0);
  close(master);
  std::string line;
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;)
    line.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  std::filesystem::remove_all(work);
  if (std::sscanf(line.c_str(), "%d %lf %lf %lf %lf", &times.rounds, &times.export_mean_s,
                  &times.export_max_s, &times.browser_mean_s, &times.browser_max_s) != 5)
    times.failure = line.empty() ? "the measuring process ended without figures" : line;
  return times;
}

}  // namespace kr::bench
