// Many client hosts sharing one link to a file server (scripts/netrig/hosts.sh), seen from
// C++: built under a name with a number of hosts, each with its own network namespace and
// mount of the export, torn down however the process ends. Also a program left running in
// the background, stopped by its own PID.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "testbed/share_rig.h"

namespace kr::share {

class HostsRig {
 public:
  // Nothing is built yet; a guard process is started that tears the rig down when this
  // process ends in any way.
  explicit HostsRig(std::string name);
  ~HostsRig();
  HostsRig(const HostsRig&) = delete;
  HostsRig& operator=(const HostsRig&) = delete;

  // Builds the rig with that many hosts and the server's link at rate ("40mbit"). Empty on
  // success, otherwise why not.
  std::string up(int hosts, const std::string& rate);

  const std::string& export_dir() const { return export_; }
  const std::string& local_dir() const { return local_; }
  int64_t rate_bps() const { return rate_bps_; }
  // Host n's network namespace and mount (n from 1).
  const std::string& ns(int n) const { return ns_.at(static_cast<size_t>(n - 1)); }
  const std::string& mount(int n) const { return mounts_.at(static_cast<size_t>(n - 1)); }

 private:
  std::string name_;
  TeardownGuard guard_;
  std::string export_, local_;
  int64_t rate_bps_ = 0;
  std::vector<std::string> ns_, mounts_;
};

// A program started with its output (stdout and stderr) into a file, stopped by its PID
// when it is still running as this object goes.
class Background {
 public:
  Background(const std::vector<std::string>& argv, const std::string& output_file);
  ~Background();
  Background(const Background&) = delete;
  Background& operator=(const Background&) = delete;
  bool started() const { return pid_ > 0; }
  // The exit status (128 + a signal's number), or nothing when it still runs after the time.
  std::optional<int> wait(int timeout_ms);

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
};

}  // namespace kr::share
