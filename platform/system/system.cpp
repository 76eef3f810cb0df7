#include "platform/system/system.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/system/exit_request.h"

namespace kr {

namespace {
// The kernel gives this figure in kB, so 2048 there returns 2097152 bytes.
uint64_t mem_available() {
  std::ifstream in("/proc/meminfo");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("MemAvailable:", 0) == 0) {
      std::istringstream ls(line.substr(13));
      uint64_t kb = 0;
      ls >> kb;
      return kb * 1024;
    }
  }
  // A kernel without MemAvailable: the free pages are the nearest figure it has.
  const long pages = sysconf(_SC_AVPHYS_PAGES), page = sysconf(_SC_PAGESIZE);
  return pages > 0 && page > 0 ? static_cast<uint64_t>(pages) * static_cast<uint64_t>(page) : 0;
}

// The limit counts virtual address space, so the first field of statm, the total mapped size in
// pages, is set against it. With no limit, UINT64_MAX leaves the minimum to the other figure.
uint64_t address_space_headroom() {
  rlimit lim{};
  if (getrlimit(RLIMIT_AS, &lim) != 0 || lim.rlim_cur == RLIM_INFINITY) return UINT64_MAX;
  std::ifstream in("/proc/self/statm");
  uint64_t pages = 0;
  in >> pages;
  uint64_t used = pages * static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
  return lim.rlim_cur > used ? lim.rlim_cur - used : 0;
}

bool regular_file(const std::string& p) {
  struct stat st {};
  return stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
}  // namespace

uint64_t SystemMemory::free_bytes() {
  return std::min(mem_available(), address_space_headroom());
}

SystemRandom::SystemRandom() : gen_(std::random_device{}()) {}

int SystemRandom::between(int lo, int hi) {
  if (hi <= lo) return lo;  // an empty range would be undefined for the distribution
  return std::uniform_int_distribution<int>(lo, hi)(gen_);
}

int ScriptedRandom::between(int lo, int hi) {
  // The script wraps round and is clamped: values 3 and 9 asked for 1 to 6 give 3, 6, 3.
  int v = values_.empty() ? lo : values_[next_++ % values_.size()];
  return v < lo ? lo : v > hi ? hi : v;
}

std::string find_command(const std::string& name) {
  if (name.find('/') != std::string::npos) return regular_file(name) ? name : "";
  if (regular_file(name)) return "./" + name;
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path ? path : "");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    // An empty PATH entry, as in /bin::/usr/bin, means the current directory.
    std::string p = (dir.empty() ? "." : dir) + "/" + name;
    if (regular_file(p)) return p;
  }
  return {};
}

namespace {

// How long a program asked to end (SIGTERM to its process group) has before it is killed.
constexpr int end_grace_ms = 5000;
constexpr int end_poll_ms = 20;

// The terminal the program runs on, when this process is in its foreground: the program
// gets it for its process group, and the group back after. -1 otherwise.
int foreground_terminal() {
  return ::isatty(STDIN_FILENO) == 1 && ::tcgetpgrp(STDIN_FILENO) == ::getpgrp() ? STDIN_FILENO
                                                                                 : -1;
}

// Gives the terminal's foreground to a process group; a process in the background may do
// so only with SIGTTOU held back.
void hand_terminal(int tty, pid_t group) {
  if (tty < 0) return;
  sigset_t ttou, old;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  ::sigprocmask(SIG_BLOCK, &ttou, &old);
  ::tcsetpgrp(tty, group);
  ::sigprocmask(SIG_SETMASK, &old, nullptr);
}

// Waits for the child; once the program is asked to end (a signal interrupts the wait),
// the child's process group gets SIGTERM, and SIGKILL if it has not ended within the grace.
pid_t wait_child(pid_t pid, int& ws) {
  while (!exit_requested()) {
    const pid_t w = ::waitpid(pid, &ws, 0);
    if (w >= 0 || errno != EINTR) return w;
  }
  ::kill(-pid, SIGTERM);
  for (int waited = 0;; waited += end_poll_ms) {
    const pid_t w = ::waitpid(pid, &ws, WNOHANG);
    if (w != 0 && !(w < 0 && errno == EINTR)) {
      ::kill(-pid, SIGKILL);  // what the program left running in its group goes with it
      return w;
    }
    if (waited >= end_grace_ms) {
      ::kill(-pid, SIGKILL);
      pid_t k;
      do k = ::waitpid(pid, &ws, 0);
      while (k < 0 && errno == EINTR);
      return k;
    }
    ::poll(nullptr, 0, end_poll_ms);
  }
}

}  // namespace

int run_program(Foreground& term, const std::vector<std::string>& argv) {
  if (argv.empty()) return -1;
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  // A failed exec is told through a pipe that a successful one closes, so a program that
  // cannot be started is not mistaken for one that ended with status 127.
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) return -1;
  term.suspend();
  const int tty = foreground_terminal();
  const pid_t pid = ::fork();
  if (pid == 0) {
    // A process group of its own, in the terminal's foreground: a request to end reaches
    // it and all it started, and its Ctrl-C is its own.
    ::setpgid(0, 0);
    hand_terminal(tty, ::getpid());
    ::execvp(args[0], args.data());
    const char failed = 1;
    (void)!::write(report[1], &failed, 1);
    ::_exit(127);
  }
  ::close(report[1]);
  int status = -1;
  if (pid > 0) {
    ::setpgid(pid, pid);
    hand_terminal(tty, pid);
    char failed = 0;
    ssize_t n;
    do n = ::read(report[0], &failed, 1);
    while (n < 0 && errno == EINTR && !exit_requested());
    int ws = 0;
    const pid_t w = wait_child(pid, ws);
    hand_terminal(tty, ::getpgrp());
    if (n == 0 && w == pid && WIFEXITED(ws)) status = WEXITSTATUS(ws);
  }
  ::close(report[0]);
  term.resume();
  return status;
}

}  // namespace kr
