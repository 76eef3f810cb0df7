#include "bench/results_screens.h"

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

#include "bench/anchors/anchor_screen.h"
#include "bench/anchors/csv_writer.h"
#include "bench/anchors/records_reader.h"
#include "bench/full_results.h"
#include "core/config_summary.h"
#include "core/tester.h"
#include "platform/clock/calendar.h"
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

// 64 KiB, the 64.0 from which fill() derives its rates.
constexpr int32_t load_size = 65'536;

double cpu_ms() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// The real backend, but the first key the browser waits for is Esc at once: by then it
// has shown its first page, so the CPU time until that wait is what it took to open.
class TimedTerminal final : public Terminal {
 public:
  // The real terminal is borrowed and must outlive this one. Each wait overwrites
  // first_wait_cpu_ms, so the figure is the first wait's just as long as Esc makes the browser
  // leave.
  explicit TimedTerminal(NcursesTerminal& real) : real_(real) {}
  void present(const Screen& s) override { real_.present(s); }
  std::optional<int> read_key(int) override {
    first_wait_cpu_ms = cpu_ms();
    return key::Esc;
  }
  void bell() override { real_.bell(); }
  void suspend() override { real_.suspend(); }
  void resume() override { real_.resume(); }
  double first_wait_cpu_ms = 0;

 private:
  NcursesTerminal& real_;
};

// Both directions filled, so that every column of the browser and the export is worked.
bool fill(app::Tester& t) {
  using namespace app;
  set_defaults(t.SNC);
  t.SNC.FS_SIZE = load_size;
  t.SNC.DIRECT_MODE = 1;
  t.SNC.A_DRVPATH = "L:\\FROM\\";
  t.SNC.B_DRVPATH = "N:\\BENCH\\";
  t.SNC.RUN_DATE = day_number(2024, 3, 14);
  t.SNC.COMMENTS = "A full results file, both directions.";
  t.g.cur_direct_mode = 1;
  if (!t.config.create()) return false;
  encode(t.SNC, t.config);
  if (!t.config.add() || !t.results.create()) return false;
  t.results.set_buffered(true);
  for (int n = 1; n <= full_set; ++n) {
    encode(full_record(n), t.results);
    if (!t.results.add()) return false;
  }
  t.results.set_buffered(false);
  return t.results.flush();
}

std::string file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Borrows everything but dir, and header holds bare character pointers, so the objects and strings
// in measure() must outlive it.
struct Child {
  app::Tester& t;
  Console& con;
  TimedTerminal& term;
  void* anchor_screen;
  std::string dir;
  anchor_export_header header;
};

// Ours and the anchor's browser opening, in the order given; CPU milliseconds.
std::optional<std::pair<double, double>> browse(Child& c, bool ours_first, bool check) {
  double ours = 0, anchor = 0;
  anchor_averages a{};
  for (int k = 0; k < 2; ++k) {
    // True for k = 0 when ours goes first and for k = 1 when it does not, so each side runs once
    // in either order.
    if ((k == 0) == ours_first) {
      c.con.refresh();  // the main screen as it was, so the window is drawn whole
      const double from = cpu_ms();
      app::LDVIEW(c.t);
      // Ends at the browser's first wait for a key, not at its return, so closing the window is
      // not charged.
      ours = c.term.first_wait_cpu_ms - from;
    } else {
      // Blanked before the clock is read, as the refresh is for ours, so neither side pays for
      // preparing its screen.
      anchor_screen_blank(c.anchor_screen);
      const double from = cpu_ms();
      if (anchor_browse((c.dir + "/korvalen.dat").c_str(), load_size, c.anchor_screen, &a) != 0)
        return std::nullopt;
      anchor = cpu_ms() - from;
    }
  }
  if (check) {
    // The anchor did the same work: its averages are ours.
    const app::Averages o = app::run_averages(c.t.results, load_size);
    if (std::fabs(o.w_secs - a.w_secs) > 1e-9 || std::fabs(o.r_etr - a.r_etr) > 1e-6)
      return std::nullopt;
  }
  return std::pair{ours, anchor};
}

// Drive L is mapped to the work directory, so L:\BENCH.PRN and the anchor's ANCHOR.PRN land side
// by side and can be compared. The check reads both files after the clocks have stopped.
std::optional<std::pair<double, double>> export_both(Child& c, bool ours_first, bool check) {
  double ours = 0, anchor = 0;
  const std::string anchor_out = c.dir + "/ANCHOR.PRN";
  for (int k = 0; k < 2; ++k) {
    if ((k == 0) == ours_first) {
      const double from = cpu_ms();
      if (!app::EXPORT(c.t, "L:\\BENCH.PRN").ok()) return std::nullopt;
      ours = cpu_ms() - from;
    } else {
      const double from = cpu_ms();
      if (anchor_export((c.dir + "/korvalen.dat").c_str(), anchor_out.c_str(), &c.header) != 0)
        return std::nullopt;
      anchor = cpu_ms() - from;
    }
  }
  // The anchor wrote the same file, byte for byte.
  if (check && file_bytes(anchor_out) != file_bytes(c.dir + "/BENCH.PRN")) return std::nullopt;
  return std::pair{ours, anchor};
}

// In the child, on the pseudo-terminal: one line a round ("b ours anchor e ours anchor"), or
// "FAILED why", to out.
int measure(const std::string& dir, int rounds, int out) {
  // Has to precede the terminal's construction, as ncurses looks up TERM when it starts.
  setenv("TERM", "xterm-256color", 1);
  NcursesTerminal real;
  SystemClock clock;
  TimedTerminal term(real);
  ExitList exits;
  exits.add("terminal", [&] { real.shutdown(); });
  Console con(term, clock, exits);
  Dos dos(DriveMap{{'L', dir}});
  SystemMemory mem;
  SystemRandom rng;
  app::Tester t(app::Platform{con, dos, mem, rng}, dir);
  std::string lines;
  void* screen = anchor_screen_open();
  if (screen == nullptr) {
    lines = "FAILED no screen for the anchor\n";
  } else if (!fill(t)) {
    lines = "FAILED cannot write the results file\n";
  } else {
    // Named strings, not temporaries, because the header below keeps pointers to their characters.
    const std::string source(t.SNC.A_DRVPATH.clipped()), target(t.SNC.B_DRVPATH.clipped());
    const std::string date(clip(format_long_date(t.SNC.RUN_DATE)));
    const std::string comment = t.SNC.COMMENTS.str();
    Child c{t, con, term, screen, dir, {}};
    c.header = {source.c_str(),  target.c_str(),   t.SNC.FS_SIZE,   date.c_str(),
                t.SNC.INTERVALS, t.SNC.CACHE_HITS, comment.c_str(), 1};
    con.refresh();
    // A first round of each brings the files and the code into memory; it is not counted.
    for (int i = 0; i <= rounds; ++i) {
      const bool ours_first = i % 2 == 0;
      // The export takes the opposite order to the browser: in round 0 ours opens first but
      // exports second, and round 1 swaps both.
      const auto b = browse(c, ours_first, i == 0);
      const auto e = export_both(c, !ours_first, i == 0);
      if (!b || !e) {
        // Replaces the lines gathered so far, so a late failure is reported alone and the parent
        // takes no figures from this run.
        lines = std::string("FAILED ") + (!b ? "the browser's anchor" : "the export's anchor") +
                " did not do the same work\n";
        break;
      }
      char buf[128];
      if (i > 0) {
        std::snprintf(buf, sizeof buf, "b %.6f %.6f e %.6f %.6f\n", b->first, b->second, e->first,
                      e->second);
        lines += buf;
      }
    }
    anchor_screen_close(screen);
  }
  real.shutdown();
  // The parent reads the pipe after this process has ended, so the report must fit in the pipe's
  // buffer; a round adds one line of some fifty characters.
  return write(out, lines.data(), lines.size()) == static_cast<ssize_t>(lines.size()) ? 0 : 1;
}

}  // namespace

// Works in a subdirectory of its own, since the whole of it is deleted once the child has ended.
ScreenFigures measure_results_screens(const std::string& dir, int rounds) {
  ScreenFigures f;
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
    // _exit keeps the child from flushing the parent's copied stdio buffers or running its exit
    // handlers.
    _exit(measure(work, rounds, fds[1]));
  }
  // While the parent held a write end, the read of the report below would never see its end.
  close(fds[1]);
  // The terminal's side: everything the program writes is read as it comes.
  char buf[65536];
  while (true) {
    pollfd p{master, POLLIN, 0};
    if (poll(&p, 1, 1000) < 0) break;
    // A timeout leaves revents at 0 and the loop goes on, so a long silent stretch, such as
    // filling the file, does not end it. Without this reading the child would block once the
    // terminal's buffer was full.
    if ((p.revents & (POLLIN | POLLHUP | POLLERR)) && read(master, buf, sizeof buf) <= 0) break;
  }
  int status = 0;
  waitpid(pid, &status, 0);
  close(master);
  std::string text;
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;)
    text.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  std::filesystem::remove_all(work);
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    double bo = 0, ba = 0, eo = 0, ea = 0;
    // A round's line yields exactly four numbers; anything else, such as a FAILED line, becomes
    // the failure text and ends the parsing.
    if (std::sscanf(line.c_str(), "b %lf %lf e %lf %lf", &bo, &ba, &eo, &ea) != 4) {
      f.failure = line;
      break;
    }
    f.browser.ours.push_back(bo);
    f.browser.anchor.push_back(ba);
    f.export_file.ours.push_back(eo);
    f.export_file.anchor.push_back(ea);
    ++f.rounds;
  }
  // Covers a child that died before it wrote anything.
  if (f.failure.empty() && f.rounds == 0) f.failure = "the measuring process ended without figures";
  return f;
}

}  // namespace kr::bench
