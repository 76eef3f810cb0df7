#include "run/exit_do_it.h"

#include "core/updconfig.h"
#include "core/variant.h"
#include "platform/form/form.h"
#include "run/clean_loc.h"
#include "run/clean_net.h"
#include "run/run_leg.h"
#include "run/run_log.h"

namespace kr::app {

namespace {
constexpr form::WindowSpec quit_box{11, 30, 4, 21, attr::question_box, Frame::double_line, true};
}

int EXIT_DO_IT(Tester& t) {
  // The question may stand for long: what the run holds is on disk first.
  write_log(t);
  form::Window w(t.p.con, quit_box);
  w.text(2, 4, "Quit ? (y/n):");
  // The key that brought the question up is not its answer.
  t.p.con.clear_keys();
  form::Entry answer(t.p.con, {.row = w.row(2),
                               .col = w.col(18),
                               .width = 1,
                               .attr = attr::question_box,
                               .upper = true,
                               .complete_when_full = true});
  answer.accept();
  return answer.value() == "Y" ? 1 : 0;
}

// The run's guard removes the copies as the restart leaves DO_IT; the restart loop closes
// the files. A program that keeps no setup cleans up at once and starts again empty.
[[noreturn]] void SHORT_STOP(Tester& t) {
  if (t.variant.abandon_loses_setup) {
    t.config.close();
    CLEAN_NET(t);
    CLEAN_LOC(t);
  } else {
    store_samples(t);
    end_log(t);
    UPDCONFIG(t, "short_stop", samples_logged(t));
  }
  throw Restart{};
}

}  // namespace kr::app
