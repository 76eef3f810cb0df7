/*
 * Runs the File pull-down: one choice opens its window, and the main status line returns
 * afterwards, whatever was chosen.
 */
#include "results/file_menu.h"

#include "core/status.h"
#include "platform/form/form.h"
#include "results/comment.h"
#include "results/export.h"
#include "results/retrieve.h"
#include "results/save_as.h"

namespace kr::app {

void FILE_PROC(Tester& t) {
  form::Window w(t.p.con, {4, 18, 7, 19, attr::pulldown, Frame::single});
  form::Menu menu = form::Menu::column(
      t.p.con, w.row(2), w.col(6), {" Retrieve  ", " Save As   ", " Comment   ", " Export    "});
  STATUS(t, "pull_down");
  form::MenuResult r = menu.accept({{key::Left}, {{key::Right, key::Enter}}});
  if (r.chosen) {
    // Items count from 1 in the order of the labels above, so moving a label means moving its
    // case.
    switch (r.item) {
      case 1:
        LOAD_SELECT(t);
        break;
      case 2:
        SAVE_SELECT(t);
        break;
      case 3:
        TAKE_NOTE(t);
        break;
      case 4:
        EXP_SELECT(t);
        break;
    }
  }
  STATUS(t, "main");
}

}  // namespace kr::app
