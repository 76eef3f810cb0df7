#include "platform/system/kept_end.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <initializer_list>

namespace kr {

namespace {

// Process-wide by their nature: a signal handler and the exit path reach nothing else.
volatile sig_atomic_t end_fd = -1;  // the child's end of the pipe
volatile sig_atomic_t child_pid = 0;

// The child is in the same process group: a signal from the terminal reaches it already.
// One sent to the parent alone (kill PID) is passed on.
extern "C" void pass_on(int sig, siginfo_t* info, void*) {
  const int saved = errno;
  if (child_pid > 0 && info != nullptr && info->si_code != SI_KERNEL) ::kill(child_pid, sig);
  errno = saved;
}

[[noreturn]] void end_by_signal(int sig) {
  ::signal(sig, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  ::raise(sig);
  _exit(128 + sig);
}

[[noreturn]] void wait_for_word(int fd, pid_t child) {
  unsigned char word[2];
  size_t got = 0;
  while (got < sizeof word) {
    const ssize_t n = ::read(fd, word + got, sizeof word - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  if (got == sizeof word) {
    if (word[0] == 'S') end_by_signal(word[1]);
    _exit(word[1]);
  }
  // Ended without a word: as the child ended.
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFSIGNALED(status)) end_by_signal(WTERMSIG(status));
  _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 1);
}

}  // namespace

void keep_end_apart() {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return;
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return;
  }
  if (child == 0) {
    ::close(fds[0]);
    end_fd = fds[1];
    return;
  }
  ::close(fds[1]);
  child_pid = child;
  struct sigaction sa {};
  sa.sa_sigaction = pass_on;
  sa.sa_flags = SA_SIGINFO | SA_RESTART;
  sigemptyset(&sa.sa_mask);
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaction(sig, &sa, nullptr);
  wait_for_word(fds[0], child);
}

void tell_end(int status, int sig) {
  if (end_fd < 0) return;
  const unsigned char word[2] = {static_cast<unsigned char>(sig != 0 ? 'S' : 'E'),
                                 static_cast<unsigned char>(sig != 0 ? sig : status)};
  const ssize_t n = ::write(end_fd, word, sizeof word);
  (void)n;  // a parent that is gone waits for nothing
  ::close(end_fd);
  end_fd = -1;
}

}  // namespace kr
