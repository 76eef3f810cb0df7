/*
 * Spawns a program on a new pseudo-terminal and drives it from one loop with two alternating
 * waits: for the awaited text to appear, then for 30 ms without output. Each such silence sends
 * the next step's keys, or ends the loop when no step is left. Output gathers in one string,
 * searched for the awaited text and for the program's questions. CPU time and memory are read from
 * /proc, so they must be taken before the process is killed.
 */
#include "bench/pty_start.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string_view>

#include "platform/clock/clock.h"

extern char** environ;

namespace kr::bench {

namespace {

constexpr int quiet_ms = 30;        // no output for this long: the screen is complete
constexpr int give_up_ms = 10'000;  // a program that shows nothing by then failed
constexpr std::string_view ask_da = "\x1b[c", ask_cell = "\x1b[16t", ask_position = "\x1b[6n";
constexpr std::string_view da_answer = "\x1b[?62;22c", cell_answer = "\x1b[6;20;10t",
                           position_answer = "\x1b[1;1R";

// CPU time of every thread of the process, from the scheduler's own count (nanoseconds).
double cpu_ms_of(pid_t pid) {
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  DIR* d = opendir(tasks.c_str());
  if (d == nullptr) return -1;
  double ns = 0;
  while (const dirent* e = readdir(d)) {
    if (e->d_name[0] == '.') continue;
    std::ifstream in(tasks + "/" + e->d_name + "/schedstat");
    double run = 0;
    // The first number in schedstat is the time spent running. A thread that ends between the
    // listing and the open adds nothing.
    if (in >> run) ns += run;
  }
  closedir(d);
  return ns / 1e6;
}

double peak_rss_mb_of(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  // The kernel gives this peak in kB: 20480 becomes 20. The 6 skips the label.
  for (std::string line; std::getline(in, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
  return -1;
}

// Inherited values of these names are dropped. LINES and COLUMNS are not set again, since ncurses
// would take them over the window's real size.
std::vector<std::string> child_environment(const std::vector<std::string>& extra) {
  std::vector<std::string> env;
  auto set_here = [](std::string_view v) {
    for (const char* name : {"TERM=", "LC_ALL=", "LINES=", "COLUMNS=", "KORVALEN_GRAPHICS="})
      if (v.rfind(name, 0) == 0) return true;
    return false;
  };
  for (char** e = environ; *e; ++e)
    if (!set_here(*e)) env.emplace_back(*e);
  env.emplace_back("TERM=xterm-256color");
  env.emplace_back("LC_ALL=C.UTF-8");
  env.insert(env.end(), extra.begin(), extra.end());
  return env;
}

void write_all(int fd, std::string_view s) {
  while (!s.empty()) {
    const ssize_t n = write(fd, s.data(), s.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    s.remove_prefix(static_cast<size_t>(n));
  }
}

}  // namespace

Started start_once(const StartRequest& r) {
  Started out;
  // O_NOCTTY keeps the terminal from becoming this process's own, and O_CLOEXEC keeps the master
  // out of the spawned program.
  const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
    if (master >= 0) close(master);
    return {"no pseudo-terminal"};
  }
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  // Set before the spawn, so the program finds 80 x 25 the first time it asks.
  ioctl(master, TIOCSWINSZ, &size);
  const std::string slave = ptsname(master);

  // posix_spawn: the new process is a session of its own whose controlling terminal is the
  // slave, and it is not a copy of this one, so no copying is charged to its time.
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addchdir_np(&fa, r.cwd.c_str());
  // Opened without O_NOCTTY by a new session leader, the slave becomes its controlling terminal.
  // It must be descriptor 0 before the two copies are made.
  posix_spawn_file_actions_addopen(&fa, 0, slave.c_str(), O_RDWR, 0);
  posix_spawn_file_actions_adddup2(&fa, 0, 1);
  posix_spawn_file_actions_adddup2(&fa, 0, 2);
  std::vector<std::string> env = child_environment(r.env);
  // These hold pointers into r.argv and env, which must stay unchanged until the spawn returns.
  std::vector<char*> argv, envp;
  for (const std::string& a : r.argv) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  SystemClock clock;
  const int64_t start_ns = clock.monotonic_ns();
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, argv[0], &fa, &attr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&fa);
  posix_spawnattr_destroy(&attr);
  if (spawned != 0) {
    close(master);
    return {std::string("cannot start ") + argv[0] + ": " + std::strerror(spawned)};
  }

  std::string seen;
  // 0 while a text is awaited, otherwise the moment it appeared; the loop tells its two waits
  // apart by this.
  int64_t shown_ns = 0;
  size_t step = 0;  // steps whose keys were sent
  int64_t keys_ns = 0;
  double keys_cpu_ms = 0;
  std::string_view awaited = r.shown;
  size_t await_from = 0;  // where in seen the awaited text may appear
  while (true) {
    const int64_t now = clock.monotonic_ns();
    // One limit for the whole run, steps included, checked on each pass so that a program that
    // never stops writing meets it too.
    if ((now - start_ns) / 1'000'000 > give_up_ms) {
      out.failure = "\"" + std::string(awaited) + "\" did not appear";
      break;
    }
    pollfd p{master, POLLIN, 0};
    const int ready = poll(&p, 1, shown_ns != 0 ? quiet_ms : 100);
    if (ready == 0 && shown_ns != 0) {  // drawn, and quiet since
      if (step == r.steps.size()) break;
      // Read before the keys go out, so the step is charged with all the work they cause and none
      // from before.
      keys_cpu_ms = cpu_ms_of(pid);
      keys_ns = clock.monotonic_ns();
      // Earlier output may already hold the next text, so only what arrives from here on counts.
      await_from = seen.size();
      awaited = r.steps[step].shown;
      write_all(master, r.steps[step++].keys);
      shown_ns = 0;
      continue;
    }
    if (ready <= 0) continue;
    char buf[65536];
    const ssize_t n = read(master, buf, sizeof buf);
    if (n <= 0) {
      out.failure = "the program ended before its screen was drawn";
      break;
    }
    const size_t before = seen.size();
    seen.append(buf, static_cast<size_t>(n));
    // A question may straddle two reads; one that lay wholly in the earlier bytes was
    // answered then.
    for (std::string_view q : {ask_cell, ask_da, ask_position}) {
      // Steps back one byte less than the question's length, so a match needs at least one new
      // byte. With 100 bytes seen and a question of 5, the search starts at 96.
      const size_t from = before >= q.size() ? before - (q.size() - 1) : 0;
      for (size_t at = seen.find(q, from); at != std::string::npos; at = seen.find(q, at + 1)) {
        if (q == ask_position) {
          // Answered whatever r.answer says, and not counted in queries.
          write_all(master, position_answer);
          continue;
        }
        ++out.queries;
        if (r.answer) write_all(master, q == ask_da ? da_answer : cell_answer);
      }
    }
    // Searching from await_from on each read finds a text split between reads. Later output does
    // not move the time once it is set.
    if (shown_ns == 0 && seen.find(awaited, await_from) != std::string::npos)
      shown_ns = clock.monotonic_ns();
  }
  if (out.failure.empty()) {
    out.cpu_ms = cpu_ms_of(pid);
    out.peak_rss_mb = peak_rss_mb_of(pid);
    // With steps, wall_ms stays 0, while cpu_ms still runs from the process's start.
    if (r.steps.empty()) {
      out.wall_ms = static_cast<double>(shown_ns - start_ns) / 1e6;
    } else {
      out.step_wall_ms = static_cast<double>(shown_ns - keys_ns) / 1e6;
      out.step_cpu_ms = out.cpu_ms - keys_cpu_ms;
    }
  }
  // Failures in the loop come through here too, so the child is ended and reaped and the master
  // closed either way.
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  close(master);
  return out;
}

}  // namespace kr::bench
