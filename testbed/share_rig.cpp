/*
 * Spawns helper programs under a deadline with their output captured, and on top of that builds a
 * network share by running shell scripts and parsing the "key=value" lines they print. NetRig's
 * constructor starts only the teardown guard, and up() builds nothing unless that guard is
 * running, so even a half-built rig has something to remove it. Build and teardown find the same
 * rig through one environment variable that carries its name. Failures travel up as strings, an
 * empty one meaning success.
 */
#include "testbed/share_rig.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <sstream>

extern char** environ;

namespace kr::share {

namespace {

#ifndef KR_NETRIG_SCRIPTS
#error "KR_NETRIG_SCRIPTS must name the directory of setup.sh and teardown.sh"
#endif
const std::string scripts = KR_NETRIG_SCRIPTS;

int64_t now_ns() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return int64_t{ts.tv_sec} * 1'000'000'000 + ts.tv_nsec;
}

// Waits for a child's exit until the deadline. A pidfd becomes readable the moment the
// child exits, so the wall time is not blurred by a polling interval.
bool exited_by(pid_t pid, int64_t deadline_ns, int& status) {
  // When no pidfd can be had this is negative, and the loop below falls back to sleeping a
  // millisecond between checks.
  const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  bool reaped = false;
  while (true) {
    // Tried before the deadline is looked at, so a child that has already exited counts as exited
    // even when no time is left. Success reaps the child: its pid must not be waited on or
    // signalled after that.
    if (waitpid(pid, &status, WNOHANG) == pid) {
      reaped = true;
      break;
    }
    // Rounds down to whole milliseconds, so a remainder such as 999,999 ns is 0 and ends the wait.
    const int64_t left_ms = (deadline_ns - now_ns()) / 1'000'000;
    if (left_ms <= 0) break;
    if (pidfd >= 0) {
      pollfd p{pidfd, POLLIN, 0};
      poll(&p, 1, static_cast<int>(left_ms));
    } else {
      usleep(1000);  // kernels before 5.3
    }
  }
  if (pidfd >= 0) close(pidfd);
  return reaped;
}

std::string read_all(int fd) {
  std::string out;
  // The child wrote through duplicates of this descriptor, which share one file offset, so the
  // offset stands at the end of the output until it is moved back.
  lseek(fd, 0, SEEK_SET);
  char buf[4096];
  ssize_t n;
  while ((n = read(fd, buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
  return out;
}

}  // namespace

std::string last_line(const std::string& text) {
  std::string line, last;
  std::istringstream in(text);
  while (std::getline(in, line))
    if (!line.empty()) last = line;
  return last;
}

// The pointers hold only while v and its strings stay alive and unchanged, so callers keep the
// vector in a named local across the spawn.
std::vector<char*> c_strings(std::vector<std::string>& v) {
  std::vector<char*> out;
  for (auto& s : v) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

std::vector<std::string> environment_with(const std::vector<std::string>& extra) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
  env.insert(env.end(), extra.begin(), extra.end());
  return env;
}

Finished run_program(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                     int timeout_s, const std::string& cwd) {
  Finished f;
  char tmpl[] = "/tmp/kr-share-out-XXXXXX";
  // A file rather than a pipe takes the output: the child can write any amount without blocking
  // while this process only waits for its exit. Close-on-exec keeps this descriptor out of the
  // child, while the duplicates made on 1 and 2 stay open there.
  const int out = mkostemp(tmpl, O_CLOEXEC);
  if (out < 0) return f;
  // Unlinked at once, so the file disappears with its last open descriptor on every way out, a
  // crash included.
  unlink(tmpl);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  // A helper that reads its standard input gets end-of-file instead of waiting on the terminal.
  posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&fa, out, 1);
  posix_spawn_file_actions_adddup2(&fa, out, 2);
  if (!cwd.empty()) posix_spawn_file_actions_addchdir_np(&fa, cwd.c_str());
  std::vector<std::string> args = argv, envs = environment_with(env);
  std::vector<char*> c_args = c_strings(args), c_env = c_strings(envs);
  pid_t pid = -1;
  const int64_t start = now_ns();
  const int rc = posix_spawnp(&pid, c_args[0], &fa, nullptr, c_args.data(), c_env.data());
  posix_spawn_file_actions_destroy(&fa);
  if (rc != 0) {
    close(out);
    f.output = argv[0] + ": cannot start";
    return f;
  }
  int status = 0;
  if (exited_by(pid, start + int64_t{timeout_s} * 1'000'000'000, status)) {
    f.wall_ns = now_ns() - start;
    // A child ended by a signal has no exit code and leaves the -1 in place.
    if (WIFEXITED(status)) f.exit_code = WEXITSTATUS(status);
  } else {
    // SIGTERM first gives the child five seconds to clean up, then SIGKILL ends it and the
    // blocking wait reaps it. exit_code stays -1 here even if the child exits normally after
    // SIGTERM, so a timeout can't pass for success.
    kill(pid, SIGTERM);
    if (!exited_by(pid, now_ns() + 5'000'000'000, status)) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
    }
    f.wall_ns = now_ns() - start;
  }
  f.output = read_all(out);
  close(out);
  return f;
}

std::string rig_unavailable() {
  if (geteuid() != 0) return "needs root (network namespaces and a FUSE mount)";
  struct stat st {};
  if (stat("/dev/fuse", &st) != 0 || !S_ISCHR(st.st_mode)) return "no FUSE device /dev/fuse";
  return {};
}

TeardownGuard::TeardownGuard(std::vector<std::string> command, std::vector<std::string> env)
    : command_(std::move(command)), env_(std::move(env)) {
  int fds[2];
  // pid_ is still -1 on this return, which makes running() false and leaves the teardown to the
  // destructor.
  if (pipe2(fds, O_CLOEXEC) != 0) return;
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  // The guard gets just the read end, as its standard input. The write end is close-on-exec, since
  // a copy held by the guard or by a program spawned later would keep the end-of-file from coming.
  posix_spawn_file_actions_adddup2(&fa, fds[0], 0);
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);  // out of reach of the terminal's ^C
  // read blocks until the pipe closes, then exec replaces the shell with the teardown command.
  // "guard" fills $0, so that "$@" begins with the command itself.
  std::vector<std::string> args = {"/bin/sh", "-c", "read -r _; exec \"$@\"", "guard"};
  args.insert(args.end(), command_.begin(), command_.end());
  std::vector<std::string> envs = environment_with(env_);
  std::vector<char*> c_args = c_strings(args), c_env = c_strings(envs);
  pid_t pid = -1;
  if (posix_spawn(&pid, "/bin/sh", &fa, &attr, c_args.data(), c_env.data()) == 0) {
    pid_ = pid;
    fd_ = fds[1];
  } else {
    close(fds[1]);
  }
  close(fds[0]);
  posix_spawn_file_actions_destroy(&fa);
  posix_spawnattr_destroy(&attr);
}

TeardownGuard::~TeardownGuard() {
  if (pid_ > 0) {
    // Must come before the wait: the guard runs nothing until this end is closed, so waiting first
    // would never return. The wait then holds the destructor until the teardown has finished.
    close(fd_);
    int status = 0;
    waitpid(pid_, &status, 0);
  } else {
    run_program(command_, env_, 90);
  }
}

namespace {
std::vector<std::string> teardown_of(ShareKind kind) {
  if (kind == ShareKind::sshfs) return {scripts + "/teardown.sh", "--quiet"};
  return {scripts + "/smb.sh", "down", "--quiet"};
}
std::string name_variable(ShareKind kind) {
  return kind == ShareKind::sshfs ? "KR_NETRIG=" : "KR_SMBRIG=";
}
}  // namespace

// up() also hands this name to smb.sh to choose the client, so the spelling is part of the
// script's interface and not just for display.
const char* kind_name(ShareKind kind) {
  switch (kind) {
    case ShareKind::smbnetfs:
      return "smbnetfs";
    case ShareKind::rclone:
      return "rclone";
    case ShareKind::sshfs:
      break;
  }
  return "sshfs";
}

// guard_ is declared after name_ and so is initialized after it. Its environment has to read the
// member name_, because the parameter has been moved from by then.
NetRig::NetRig(std::string name, std::string sshfs_options, int clients, ShareKind kind,
               int delay_ms)
    : name_(std::move(name)),
      options_(std::move(sshfs_options)),
      clients_(clients),
      kind_(kind),
      delay_ms_(delay_ms),
      guard_(teardown_of(kind), {name_variable(kind) + name_}) {}

// Destroying guard_ is what tears the rig down, and it blocks until that is done.
NetRig::~NetRig() = default;

std::string NetRig::up(const std::string& rate) {
  if (std::string why = rig_unavailable(); !why.empty()) return why;
  if (!guard_.running()) return "cannot start the teardown guard";
  std::vector<std::string> env = {name_variable(kind_) + name_};
  std::vector<std::string> argv;
  if (kind_ == ShareKind::sshfs) {
    if (!options_.empty()) env.push_back("KR_NETRIG_OPTS=" + options_);
    env.push_back("KR_NETRIG_MOUNTS=" + std::to_string(clients_));
    argv = {scripts + "/setup.sh", rate};
  } else {
    env.push_back(std::string("KR_SMBRIG_CLIENT=") + kind_name(kind_));
    env.push_back("KR_SMBRIG_MOUNTS=" + std::to_string(clients_));
    if (export_mib_ > 0) env.push_back("KR_SMBRIG_SIZE=" + std::to_string(export_mib_));
    if (!options_.empty()) env.push_back("KR_SMBRIG_OPTS=" + options_);
    // The SMB rig always shapes its link; "none" is a rate no test here reaches.
    argv = {scripts + "/smb.sh", "up", rate == "none" ? "10gbit" : rate, std::to_string(delay_ms_)};
  }
  const Finished f = run_program(argv, env, 240);
  if (f.exit_code != 0) {
    const std::string why = last_line(f.output);
    return "network share rig not built: " +
           (why.empty() ? "the rig's script did not finish" : why);
  }
  std::istringstream in(f.output);
  std::string line, server, share;
  // Sized afresh on each call, so a mount the script does not report this time shows up as empty
  // in the check at the end. clients_ must be at least 1, as the "mount" line writes to the first
  // entry.
  mounts_.assign(static_cast<size_t>(clients_), "");
  while (std::getline(in, line)) {
    // Splits at the first '=', so a value may contain more of them. Lines without one are passed
    // over as ordinary script output.
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
    if (key == "mount") mount_ = mounts_[0] = value;
    // Numbered keys start at 2: "mount2" fills mounts_[1], which callers read as mount(1).
    for (int n = 2; n <= clients_; ++n)
      if (key == "mount" + std::to_string(n)) mounts_[static_cast<size_t>(n - 1)] = value;
    if (key == "export") export_ = value;
    if (key == "local") local_ = value;
    if (key == "rate_bps") rate_bps_ = std::stoll(value);
    if (key == "burst_bytes") burst_bytes_ = std::stoll(value);
    if (key == "server") server = value;
    if (key == "share") share = value;
    if (key == "user") user_ = value;
    if (key == "password") password_ = value;
  }
  if (!server.empty()) unc_ = "//" + server + "/" + share;
  if (mount_.empty() || export_.empty() || local_.empty())
    return "the rig's script did not report its mount";
  for (const std::string& m : mounts_)
    if (m.empty()) return "the rig's script did not report every mount";
  return {};
}

}  // namespace kr::share
