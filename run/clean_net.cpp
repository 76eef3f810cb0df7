#include "platform/dos/dos.h"
#include "run/do_it.h"
#include "run/targets.h"

namespace kr::app {

void CLEAN_NET(Tester& t) {
  const Dos& dos = t.p.dos;
  dos.delete_file(t.g.work_file_name.clipped());
  // Read Only writes to the null device: there is nothing at the To location to remove.
  if (t.g.cur_read_write == 0) return;
  const std::string target(t.g.target_file_name.clipped());
  if (t.SNC.CACHE_HITS > 0 && t.g.cur_fill_cache == 1) {
    // The numbered names come from the run's own target name, so a full stop elsewhere
    // in the path (N:\v1.1\) cannot make other names.
    const std::string base = base_name(target);
    for (int k = 1; k <= t.SNC.CACHE_HITS; ++k) dos.delete_file(numbered_target(base, k));
  } else {
    dos.delete_file(target);
  }
}

}  // namespace kr::app
