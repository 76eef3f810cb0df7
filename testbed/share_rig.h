// The network share rig (scripts/netrig) seen from C++: builds it under a name, gives its
// mount point and link rate, and tears it down however the process ends. Also runs the
// helper programs the share measurements need, bounded in time.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kr::share {

struct Finished {
  int exit_code = -1;   // -1 when it did not exit by itself in time, or could not start
  int64_t wall_ns = 0;  // from just before it started to its exit
  std::string output;   // stdout and stderr
};

// Runs argv[0] (a path, or a name looked up on PATH) with extra environment entries ("NAME=value"),
// in cwd (this process's own when empty), stopping it when it runs longer than timeout_s.
Finished run_program(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                     int timeout_s, const std::string& cwd = {});

// The last line of text that is not empty (a script's last word, said before it failed).
std::string last_line(const std::string& text);
// argv or an environment as exec takes it: pointers into v, then a null pointer.
std::vector<char*> c_strings(std::vector<std::string>& v);
// This process's environment with the extra entries ("NAME=value") after it.
std::vector<std::string> environment_with(const std::vector<std::string>& extra);

// Why the rig cannot be built on this machine at all; empty when it might be.
std::string rig_unavailable();

// A process that runs a teardown command when this process ends in any way (a crash or a
// kill by a test timeout too), or when the guard is destroyed: sh waits on a pipe only
// this process can write to, and runs the command at its end-of-file. Without a pipe or a
// process, the destructor runs the command itself.
class TeardownGuard {
 public:
  TeardownGuard(std::vector<std::string> command, std::vector<std::string> env);
  ~TeardownGuard();
  TeardownGuard(const TeardownGuard&) = delete;
  TeardownGuard& operator=(const TeardownGuard&) = delete;
  bool running() const { return pid_ > 0; }

 private:
  std::vector<std::string> command_, env_;
  pid_t pid_ = -1;
  int fd_ = -1;  // its end of the pipe; closing it starts the teardown
};

// What serves the share and what mounts it: sshfs (setup.sh), or smbd with smbnetfs or
// rclone mount as its clients (smb.sh).
enum class ShareKind { sshfs, smbnetfs, rclone };

const char* kind_name(ShareKind kind);

class NetRig {
 public:
  // Nothing is built yet; a guard process is started that tears the rig down when this
  // process ends in any way (a crash or a kill by a test timeout too). sshfs_options
  // replace the mount's default -o options (for smbnetfs, add to them); clients is how many mounts
  // of the export the rig makes, each over a connection of its own, as that many machines would.
  // delay_ms holds every packet that long each way (SMB rigs only).
  explicit NetRig(std::string name, std::string sshfs_options = {}, int clients = 1,
                  ShareKind kind = ShareKind::sshfs, int delay_ms = 0);
  ~NetRig();
  NetRig(const NetRig&) = delete;
  NetRig& operator=(const NetRig&) = delete;

  // Builds the rig, or changes the rate of the one up ("40mbit"). Empty on success,
  // otherwise why it could not be built.
  std::string up(const std::string& rate);

  const std::string& mount() const { return mount_; }  // the client's view
  // Client n's mount (from 0; mount(0) is mount()).
  const std::string& mount(int n) const { return mounts_.at(static_cast<size_t>(n)); }
  const std::string& export_dir() const { return export_; }  // the server's own directory
  const std::string& local_dir() const { return local_; }    // on this machine's disk
  int64_t rate_bps() const { return rate_bps_; }             // bytes per second each way
  int64_t burst_bytes() const { return burst_bytes_; }       // the shaper's free burst
  ShareKind kind() const { return kind_; }
  // The network namespace the server runs in.
  std::string server_namespace() const { return name_ + "-s"; }
  // For smbclient: //server/share, the user and the rig's password (SMB rigs only).
  const std::string& unc() const { return unc_; }
  const std::string& user() const { return user_; }
  const std::string& password() const { return password_; }
  // SMB rigs only: the export is a file system of this many MiB of its own (0: none).
  void set_export_size_mib(int mib) { export_mib_ = mib; }

 private:
  std::string name_, options_;
  int clients_ = 1;
  ShareKind kind_ = ShareKind::sshfs;
  int delay_ms_ = 0, export_mib_ = 0;
  std::string unc_, user_, password_;
  std::vector<std::string> mounts_;
  TeardownGuard guard_;
  std::string mount_, export_, local_;
  int64_t rate_bps_ = 0, burst_bytes_ = 0;
};

}  // namespace kr::share
