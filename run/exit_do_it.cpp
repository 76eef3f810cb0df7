#include "platform/form/form.h"
#include "run/do_it.h"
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

}  // namespace kr::app
