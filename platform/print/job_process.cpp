#include "platform/print/job_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "platform/files/fd.h"

namespace kr::print {
namespace {

using Clock = std::chrono::steady_clock;

// Between the two processes, one line a word: "S" and the stage, or "R", the code, a blank
// and the text of the result. Texts never hold a line break.
std::string line(char kind, const std::string& text) {
  std::string l(1, kind);
  for (const char c : text) l += c == '\n' ? ' ' : c;
  return l + '\n';
}

void send(int fd, const std::string& l) {
  size_t done = 0;
  while (done < l.size()) {
    const ssize_t n = ::write(fd, l.data() + done, l.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += size_t(n);
  }
}

// The delivery's side. It runs alone in its process: the signals the program catches are
// the system's again (a SIGTERM ends it), it dies with the program, and it holds none of
// the program's descriptors (its lock, its terminal's signal pipe).
[[noreturn]] void child(int out, pid_t parent,
                        const std::function<FileStatus(const Progress&)>& work) {
  for (const int s : {SIGHUP, SIGTERM, SIGINT, SIGQUIT, SIGWINCH, SIGCONT, SIGTSTP, SIGCHLD})
    ::signal(s, SIG_DFL);
  ::signal(SIGPIPE, SIG_IGN);  // a peer that goes is an error of the write, not a death
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (::getppid() != parent) ::_exit(1);
  if (out > 3) ::close_range(3, unsigned(out) - 1, 0);
  ::close_range(unsigned(out) + 1, ~0U, 0);
  // A stage is said when it changes; progress within one at most every 200 ms.
  std::string said;
  Clock::time_point when{};
  const Progress progress = [&](const std::string& stage) {
    const Clock::time_point now = Clock::now();
    if (stage == said && now - when < std::chrono::milliseconds(200)) return;
    said = stage;
    when = now;
    send(out, line('S', stage));
  };
  const FileStatus s = work(progress);
  send(out, line('R', std::to_string(s.code) + " " + s.text));
  ::_exit(0);
}

// The child process, ended when it goes (killed, then reaped).
class JobProcess {
 public:
  explicit JobProcess(pid_t pid) : pid_(pid) {}
  ~JobProcess() { end(); }
  JobProcess(const JobProcess&) = delete;
  JobProcess& operator=(const JobProcess&) = delete;

  // Kills it and reaps it. A process the kernel holds past a kill (a device's close) is
  // waited for two seconds at most; then it is left to end by itself.
  void end() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    for (int i = 0; i < 400; ++i) {
      const pid_t w = ::waitpid(pid_, nullptr, WNOHANG);
      if (w == pid_ || (w < 0 && errno != EINTR)) break;
      ::usleep(5'000);
    }
    pid_ = -1;
  }
  // Waits for it to end by itself (it closed its side: it is on its way out).
  int reap() {
    int status = 0;
    pid_t w;
    do w = ::waitpid(pid_, &status, 0);
    while (w < 0 && errno == EINTR);
    pid_ = -1;
    return status;
  }

 private:
  pid_t pid_;
};

// What the parent has heard: the last stage, and the result once it came.
struct Heard {
  std::string stage = "the printer port";
  std::optional<FileStatus> result;
  std::string partial;

  void take(const char* data, size_t n) {
    partial.append(data, n);
    size_t nl;
    while ((nl = partial.find('\n')) != std::string::npos) {
      const std::string l = partial.substr(0, nl);
      partial.erase(0, nl + 1);
      if (l.size() > 1 && l[0] == 'S') stage = l.substr(1);
      if (l.size() > 1 && l[0] == 'R') {
        const size_t blank = l.find(' ');
        const std::string code = l.substr(1, blank == std::string::npos ? blank : blank - 1);
        const std::string text = blank == std::string::npos ? "" : l.substr(blank + 1);
        result = FileStatus{std::atoi(code.c_str()), text};
      }
    }
  }
};

FileStatus failed(const std::string& why) {
  return {err::write_fault, why};
}

std::string ending(int status) {
  if (WIFSIGNALED(status))
    return std::string("the print job ended by signal: ") + ::strsignal(WTERMSIG(status));
  return "the print job ended without a result (status " +
         std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + ")";
}

}  // namespace

FileStatus run_watched(const std::function<FileStatus(const Progress&)>& work, const Watch& watch) {
  int p[2];
  if (::pipe2(p, O_CLOEXEC) != 0) return failed(std::string("no pipe: ") + std::strerror(errno));
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(p[0]);
    child(p[1], parent, work);
  }
  ::close(p[1]);
  files::Fd in(p[0]);
  if (pid < 0) return failed(std::string("no process for the print job: ") + std::strerror(errno));
  JobProcess job(pid);
  std::optional<ExitGuard> guard;
  if (watch.exits) guard.emplace(*watch.exits, "print job", [&job] { job.end(); });
  Heard heard;
  Clock::time_point last_word = Clock::now();
  while (true) {
    pollfd f{in.get(), POLLIN, 0};
    if (::poll(&f, 1, 50) > 0) {
      char buf[512];
      const ssize_t n = ::read(in.get(), buf, sizeof buf);
      if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) break;
      if (n > 0) {
        heard.take(buf, size_t(n));
        last_word = Clock::now();
      }
    }
    if (watch.cancelled && watch.cancelled()) {
      job.end();
      return failed("cancelled");
    }
    if (Clock::now() - last_word >= watch.patience) {
      job.end();
      return failed(heard.stage + " does not answer");
    }
  }
  const int status = job.reap();
  if (heard.result) return *heard.result;
  return failed(ending(status));
}

}  // namespace kr::print
