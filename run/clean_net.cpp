#include "run/clean_net.h"

#include <chrono>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/system/detached_work.h"
#include "run/targets.h"

namespace kr::app {

namespace {

// Removing the copies waits this long at most: a share that stopped answering must not
// hold the program's end for ever.
constexpr std::chrono::seconds clean_limit{5};

// The load file's copy at the From location and the copies the run made at the To location.
std::vector<std::string> run_copies(const Tester& t) {
  std::vector<std::string> names{std::string(t.g.work_file_name.clipped())};
  // Read Only writes to the null device: there is nothing at the To location to remove.
  if (t.g.cur_read_write == 0) return names;
  const std::string target(t.g.target_file_name.clipped());
  if (t.SNC.CACHE_HITS > 0 && t.g.cur_fill_cache == 1) {
    // The numbered names come from the run's own target name, so a full stop elsewhere
    // in the path (N:\v1.1\) cannot make other names.
    const std::string base = multi_file_stem(target);
    for (int k = 1; k <= t.SNC.CACHE_HITS; ++k) names.push_back(numbered_target(base, k));
  } else {
    names.push_back(target);
  }
  return names;
}

}  // namespace

void CLEAN_NET(Tester& t) {
  run_within(
      [dos = t.p.dos, names = run_copies(t)] {
        for (const std::string& name : names) dos.delete_file(name);
      },
      clean_limit);
}

}  // namespace kr::app
