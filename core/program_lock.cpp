#include "core/program_lock.h"

#include "core/variant.h"

namespace kr::app {

void hold_lock(Tester& t) {
  while (!t.locked) {  // held from the first start until the program ends
    const FileStatus locked = t.lock.acquire(working_file(t, t.variant.lock_file));
    t.locked = locked.ok();
    // The lock's owner file goes on every way out, not only when the program returns.
    if (t.locked) {
      t.p.exits().add("directory lock", [&t] {
        t.lock.release();
        t.locked = false;
      });
      break;
    }
    const std::string message =
        std::string("Cannot open ") + t.variant.files_name + " - Error: " + locked.text;
    // Nobody to answer the box: the run is refused, as a rule refuses it.
    if (!t.p.con.attended()) {
      t.p.con.tell(message);
      t.p.exits().quit(2);
    }
    t.p.con.stop_box(message);
  }
}

}  // namespace kr::app
