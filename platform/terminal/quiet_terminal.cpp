/*
 * Runs a program that has no screen: the only key it ever reports is a hang-up, and its messages
 * go to standard error. A caught signal is recorded by the handler, which also writes a byte to a
 * pipe; that wakes read_key(), and end() later picks the way out from the same record. The record
 * and the pipe's write end are process-wide, so two live instances would share them.
 */
#include "platform/terminal/quiet_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <stdexcept>

#include "platform/clock/clock.h"
#include "platform/files/whole_io.h"
#include "platform/screen/keys.h"
#include "platform/system/exit_request.h"
#include "platform/system/kept_end.h"
#include "platform/text/utf8.h"

namespace kr {

namespace {

constexpr std::array<int, 4> stop_signals = {SIGINT, SIGTERM, SIGHUP, SIGALRM};

// Process-wide by their nature: a signal handler can reach nothing else.
volatile std::sig_atomic_t signal_fd = -1;
volatile std::sig_atomic_t first_signal = 0;

extern "C" void note_stop(int sig) {
  const int saved = errno;
  // Later signals don't replace the first: SIGTERM followed by SIGINT still ends as SIGTERM.
  if (first_signal == 0) first_signal = sig;
  note_exit_request();  // a copy that hangs is left behind
  const unsigned char b = static_cast<unsigned char>(sig);
  if (signal_fd >= 0) {
    const ssize_t n = write(signal_fd, &b, 1);
    (void)n;  // a full pipe already holds a note
  }
  errno = saved;
}

using files::write_all;

constexpr std::string_view clear_line = "\r\x1b[K";

}  // namespace

QuietTerminal::QuietTerminal(std::string program) : program_(std::move(program)) {
  if (pipe2(pipe_, O_NONBLOCK | O_CLOEXEC) != 0)
    throw std::runtime_error(std::string("no pipe for signals: ") + std::strerror(errno));
  // Set before the handlers go in, so that the first signal caught already finds the pipe.
  signal_fd = pipe_[1];
  struct sigaction sa {};
  sa.sa_handler = note_stop;
  sigemptyset(&sa.sa_mask);
  for (int sig : stop_signals) sigaction(sig, &sa, nullptr);
  std::signal(SIGPIPE, SIG_IGN);
  progress_on_ = isatty(STDERR_FILENO) == 1;
}

QuietTerminal::~QuietTerminal() {
  // The timer stops first: once SIGALRM has its default action again, a late alarm would kill the
  // process.
  itimerval off{};
  setitimer(ITIMER_REAL, &off, nullptr);
  for (int sig : stop_signals) std::signal(sig, SIG_DFL);
  signal_fd = -1;
  for (int fd : pipe_) ::close(fd);
}

std::optional<int> QuietTerminal::read_key(int timeout_ms) {
  const int64_t deadline = timeout_ms < 0 ? -1 : monotonic_ms() + timeout_ms;
  while (first_signal == 0) {
    int wait = -1;
    if (deadline >= 0) {
      const int64_t left = deadline - monotonic_ms();
      if (left <= 0) return std::nullopt;
      // Capped to fit poll's int; a longer wait goes round the loop again.
      wait = static_cast<int>(std::min<int64_t>(left, 1'000'000));
    }
    pollfd p{pipe_[0], POLLIN, 0};
    if (poll(&p, 1, wait) < 0 && errno != EINTR) return std::nullopt;
  }
  unsigned char drained[64];
  // The pipe doesn't block, so this ends once it is empty. first_signal stays set, so every later
  // call gives Hangup too.
  while (::read(pipe_[0], drained, sizeof drained) > 0) {
  }
  return key::Hangup;
}

void QuietTerminal::suspend() {
  std::fflush(stdout);
  // Descriptor 3 or above keeps clear of the standard three, and close-on-exec keeps the copy from
  // programs started meanwhile.
  saved_stdout_ = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
  if (saved_stdout_ >= 0) ::dup2(STDERR_FILENO, STDOUT_FILENO);
}

void QuietTerminal::resume() {
  if (saved_stdout_ < 0) return;
  ::dup2(saved_stdout_, STDOUT_FILENO);
  ::close(saved_stdout_);
  saved_stdout_ = -1;
}

void QuietTerminal::tell(std::string_view line) {
  std::string text = progress_shown_ ? std::string(clear_line) : std::string();
  progress_shown_ = false;
  text += program_ + ": " + utf8_from_cp437(line) + "\n";
  write_all(STDERR_FILENO, text);
}

void QuietTerminal::progress(std::string_view line) {
  if (!progress_on_) return;
  write_all(STDERR_FILENO, std::string(clear_line) + std::string(line));
  progress_shown_ = !line.empty();
}

void QuietTerminal::set_time_limit(int64_t ms) {
  itimerval t{};
  t.it_value.tv_sec = static_cast<time_t>(ms / 1000);
  t.it_value.tv_usec = static_cast<suseconds_t>(ms % 1000 * 1000);
  // An all-zero value would disarm the timer, so a limit of 0 ms becomes one microsecond.
  if (t.it_value.tv_sec == 0 && t.it_value.tv_usec == 0) t.it_value.tv_usec = 1;
  setitimer(ITIMER_REAL, &t, nullptr);
}

int QuietTerminal::stop_signal() {
  return first_signal;
}

void QuietTerminal::end(int status) {
  std::fflush(nullptr);
  const int sig = first_signal;
  // The time limit ends the program with the status its caller gives: it was asked for.
  if (sig == SIGALRM) {
    tell_end(status, 0);
    std::exit(status);
  }
  tell_end(status, sig);
  if (sig != 0) {
    // Dying of the signal itself lets the parent see which one it was. If it were still blocked,
    // raise() would leave it pending and the exit below would run instead.
    std::signal(sig, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    std::raise(sig);
  }
  std::exit(status);
}

}  // namespace kr
