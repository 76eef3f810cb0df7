// A child process in which no thread can start: an address-space limit leaves room for
// small allocations but none for a thread's stack of megabytes, as a tight `ulimit -v` does.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

namespace kr::test {

inline uint64_t virtual_size() {
  std::ifstream in("/proc/self/statm");
  uint64_t pages = 0;
  in >> pages;
  return pages * static_cast<uint64_t>(::sysconf(_SC_PAGESIZE));
}

// Runs body in the child and returns what it returned; "no limit" when the limit could not
// be set, "threw" when body threw. The child ends without running anything of the parent's.
inline std::string without_thread_room(const std::function<std::string()>& body,
                                       uint64_t headroom = 4u << 20) {
  int fds[2];
  if (::pipe(fds) != 0) return "no pipe";
  const pid_t pid = ::fork();
  if (pid < 0) return "no fork";
  if (pid == 0) {
    ::close(fds[0]);
    // The stacks of threads that ended are kept for new ones: threads that stay take them
    // first, so that a thread asked for later needs a stack of its own.
    std::promise<void> never;
    std::shared_future<void> hold = never.get_future().share();
    std::vector<std::thread> holders;
    for (int i = 0; i < 8; ++i) holders.emplace_back([hold] { hold.wait(); });
    std::string out = "no limit";
    const rlimit lim{virtual_size() + headroom, RLIM_INFINITY};
    if (::setrlimit(RLIMIT_AS, &lim) == 0) {
      try {
        out = body();
      } catch (...) {
        out = "threw";
      }
    }
    (void)!::write(fds[1], out.data(), out.size());
    ::_exit(0);
  }
  ::close(fds[1]);
  std::string got;
  char buf[512];
  ssize_t n;
  while ((n = ::read(fds[0], buf, sizeof buf)) > 0) got.append(buf, static_cast<size_t>(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!WIFEXITED(status)) return "child died: " + got;
  return got;
}

}  // namespace kr::test
