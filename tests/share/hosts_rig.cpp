/*
 * Builds a many-host rig by running hosts.sh and reading the key=value lines it prints, and runs a
 * program in the background under its own PID. The rig's name travels to the script as KR_NETRIG
 * for both "up" and "down", so the guard tears down the rig that up() built. The paths and
 * namespaces hold values only once up() has returned an empty string.
 */
#include "tests/share/hosts_rig.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <sstream>
#include <thread>

#include "testbed/share_rig.h"

extern char** environ;

namespace kr::share {

namespace {

#ifndef KR_NETRIG_SCRIPTS
#error "KR_NETRIG_SCRIPTS must name the directory of hosts.sh"
#endif
const std::string hosts_script = std::string(KR_NETRIG_SCRIPTS) + "/hosts.sh";

}  // namespace

// guard_ reads name_, which works because name_ is declared first in the class and so is
// initialised first.
HostsRig::HostsRig(std::string name)
    : name_(std::move(name)), guard_({hosts_script, "down", "--quiet"}, {"KR_NETRIG=" + name_}) {}

HostsRig::~HostsRig() = default;

std::string HostsRig::up(int hosts, const std::string& rate) {
  if (std::string why = rig_unavailable(); !why.empty()) return why;
  if (!guard_.running()) return "cannot start the teardown guard";
  const Finished f =
      run_program({hosts_script, "up", std::to_string(hosts), rate}, {"KR_NETRIG=" + name_}, 140);
  if (f.exit_code != 0) {
    const std::string why = last_line(f.output);
    return "hosts rig not built: " + (why.empty() ? "hosts.sh did not finish" : why);
  }
  // Empty entries mark hosts not yet reported; the check after the parse relies on that.
  ns_.assign(static_cast<size_t>(hosts), "");
  mounts_.assign(static_cast<size_t>(hosts), "");
  std::istringstream in(f.output);
  std::string line;
  while (std::getline(in, line)) {
    // Splits at the first '=', so a value may itself contain one; lines without any are skipped.
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
    if (key == "export") export_ = value;
    if (key == "local") local_ = value;
    if (key == "rate_bps") rate_bps_ = std::stoll(value);
    // Hosts count from 1 and the vectors from 0: "ns2=x" lands in ns_[1].
    for (int n = 1; n <= hosts; ++n) {
      if (key == "ns" + std::to_string(n)) ns_[static_cast<size_t>(n - 1)] = value;
      if (key == "mount" + std::to_string(n)) mounts_[static_cast<size_t>(n - 1)] = value;
    }
  }
  for (int n = 0; n < hosts; ++n)
    if (ns_[static_cast<size_t>(n)].empty() || mounts_[static_cast<size_t>(n)].empty())
      return "hosts.sh did not report every host";
  if (export_.empty() || local_.empty()) return "hosts.sh did not report its export";
  return {};
}

Background::Background(const std::vector<std::string>& argv, const std::string& output_file) {
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 1, output_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // Must follow the open of descriptor 1, so that stderr joins the same file.
  posix_spawn_file_actions_adddup2(&fa, 1, 2);
  std::vector<std::string> args = argv;
  std::vector<char*> c_args = c_strings(args);
  if (posix_spawnp(&pid_, c_args[0], &fa, nullptr, c_args.data(), environ) != 0) pid_ = -1;
  posix_spawn_file_actions_destroy(&fa);
}

Background::~Background() {
  // A stored status means the child is already reaped, and its PID may belong to another process.
  if (pid_ <= 0 || status_) return;
  kill(pid_, SIGTERM);
  if (!wait(5000)) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

std::optional<int> Background::wait(int timeout_ms) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  // Polls at least once, even with a zero timeout; a stored status returns at once.
  while (!status_ && pid_ > 0) {
    int ws = 0;
    if (waitpid(pid_, &ws, WNOHANG) == pid_) {
      // A child ended by SIGTERM (15) gives 143.
      status_ = WIFEXITED(ws) ? WEXITSTATUS(ws) : 128 + WTERMSIG(ws);
      break;
    }
    if (std::chrono::steady_clock::now() >= until) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return status_;
}

}  // namespace kr::share
