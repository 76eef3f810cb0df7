/*
 * Forks a child onto a pseudo-terminal, where it draws the opening picture and 430 samples through
 * the terminal backend and times its own CPU for each. The child puts a mark in its output after
 * each picture, and the parent counts the bytes between marks. The times come back as text through
 * a pipe that the parent reads once the child has ended. In both lists entry 0 is the whole
 * picture and entry n is sample n, which is how times and bytes are matched.
 */
#include "bench/graph_sixel.h"

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "bench/copy_rounds.h"
#include "platform/terminal/ncurses_terminal.h"
#include "testbed/kit_screens.h"

namespace kr::bench {
namespace {

constexpr int timed = 200;        // samples timed in each phase
constexpr int scroll_from = 231;  // the first sample that moves every point
// 430, so the scrolling phase, samples 231 to 430, ends with the run.
constexpr int samples = scroll_from + timed - 1;
constexpr const char* mark = "\x1b]kr-bench\x07";  // between samples, in the output itself

double cpu_ms() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

void put(std::string_view s) {
  while (!s.empty()) {
    const ssize_t n = write(STDOUT_FILENO, s.data(), s.size());
    if (n <= 0) return;
    s.remove_prefix(static_cast<size_t>(n));
  }
}

// In the child, on the pseudo-terminal: the CPU of the whole picture and of each sample to
// out, as text; a mark in the terminal's output after each.
int draw(int out) {
  // Both variables must be in place before the terminal is constructed below.
  setenv("TERM", "xterm-256color", 1);
  setenv("KORVALEN_GRAPHICS", "sixel", 1);
  NcursesTerminal term;
  gk::Kit kit;
  test::open_graph_screen(kit);
  std::string report;
  double t0 = cpu_ms();
  term.present_graph(kit.list);
  report += std::to_string(cpu_ms() - t0) + "\n";
  put(mark);
  for (int n = 1; n <= samples; ++n) {
    t0 = cpu_ms();
    test::show_sample(kit, n, 20 + (n * 37) % 140);
    term.present_graph(kit.list);
    // The time is read before the mark is written and restarted after it, so the mark costs the
    // sample nothing.
    report += std::to_string(cpu_ms() - t0) + "\n";
    put(mark);
  }
  term.end_graph();
  term.shutdown();
  // The parent empties the pipe only after this process has ended, so the whole report must fit in
  // the pipe's buffer; 431 short lines do.
  return write(out, report.data(), report.size()) == static_cast<ssize_t>(report.size()) ? 0 : 1;
}

// first is both a sample number and an index: 1 takes entries 1 to 200, 231 takes 231 to 430. Both
// lists must reach that far.
SamplePhase phase(const std::vector<double>& cpu, const std::vector<double>& bytes, int first) {
  const auto from = static_cast<long>(first), to = from + timed;
  const std::vector<double> c(cpu.begin() + from, cpu.begin() + to);
  const std::vector<double> b(bytes.begin() + from, bytes.begin() + to);
  return {median(c), *std::max_element(c.begin(), c.end()), median(b),
          *std::max_element(b.begin(), b.end())};
}

SixelCost failed(std::string why) {
  SixelCost c;
  c.failure = std::move(why);
  return c;
}

}  // namespace

SixelCost measure_graph_sixel(int cell_w, int cell_h) {
  SixelCost cost;
  cost.cell_w = cell_w;
  cost.cell_h = cell_h;
  int fds[2];
  if (pipe(fds) != 0) return failed("no pipe");
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  size.ws_xpixel = static_cast<unsigned short>(80 * cell_w);
  size.ws_ypixel = static_cast<unsigned short>(25 * cell_h);
  int master = -1;
  const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  if (pid < 0) return failed("no pseudo-terminal");
  if (pid == 0) {
    close(fds[0]);
    _exit(draw(fds[1]));
  }
  // While this copy of the write end stayed open, the report's read loop would never meet the end
  // of the pipe.
  close(fds[1]);
  // The terminal's side: every byte counted as it comes, split at the marks.
  std::vector<double> bytes;
  std::string tail;
  long long since_mark = 0;
  const std::string_view m(mark);
  char buf[65536];
  while (true) {
    pollfd p{master, POLLIN, 0};
    if (poll(&p, 1, 2000) <= 0) break;
    const ssize_t n = read(master, buf, sizeof buf);
    // The usual way out: on Linux, reading the master fails once the child's side is closed.
    if (n <= 0) break;
    tail.append(buf, static_cast<size_t>(n));
    for (size_t at; (at = tail.find(m)) != std::string::npos;) {
      bytes.push_back(static_cast<double>(since_mark + static_cast<long long>(at)));
      since_mark = 0;
      tail.erase(0, at + m.size());
    }
    // Keep what could be the start of a mark; count the rest.
    const size_t keep = std::min(tail.size(), m.size() - 1);
    // The mark is 11 bytes, so up to 10 stay behind. Take 100 picture bytes and the first 4 of a
    // mark: 94 are counted and 10 kept, then the other 7 arrive, the mark is found at 6, and 94 +
    // 6 gives 100.
    since_mark += static_cast<long long>(tail.size() - keep);
    tail.erase(0, tail.size() - keep);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  close(master);
  std::string report;
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;)
    report.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  std::vector<double> cpu;
  for (const char* s = report.c_str(); *s;) {
    char* end = nullptr;
    const double v = std::strtod(s, &end);
    // strtod skips the newline before a number; after the last number it converts nothing and
    // leaves end at s.
    if (end == s) break;
    cpu.push_back(v);
    s = end;
  }
  // 431 of each, or phase would read past the end or match a sample with the wrong bytes.
  if (cpu.size() != samples + 1 || bytes.size() != samples + 1)
    return failed("the drawing process ended early (" + std::to_string(cpu.size()) + " times, " +
                  std::to_string(bytes.size()) + " marks)");
  cost.whole_ms = cpu[0];
  cost.whole_bytes = static_cast<long long>(bytes[0]);
  cost.filling = phase(cpu, bytes, 1);
  cost.scrolling = phase(cpu, bytes, scroll_from);
  return cost;
}

}  // namespace kr::bench
