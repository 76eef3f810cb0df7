#include "krprog/krprog.h"

#include "config/rules.h"
#include "config/setup_menu.h"
#include "core/config_summary.h"
#include "core/kept_files.h"
#include "core/program_lock.h"
#include "core/pulldown.h"
#include "core/status.h"
#include "core/variant.h"
#include "core/working_files.h"
#include "krprog/main_screen.h"
#include "platform/files/staged_files.h"
#include "platform/form/form.h"
#include "results/browser.h"
#include "results/file_menu.h"
#include "results/graph_view.h"
#include "results/save_as.h"
#include "run/clean_loc.h"
#include "run/do_it.h"
#include "run/graph_run.h"
#include "run/prepare_run.h"

namespace kr::app {

namespace {
const PulldownSpec run_pulldown{8, 5, 14, 22, {" Text  ", " Graph "}, tester_variant().menu_box};
const PulldownSpec display_pulldown{
    10, 5, 14, 22, {" Text  ", " Graph "}, tester_variant().menu_box};

// The graph run, once the run preparation passed: a terminal that cannot show the graph
// gets rule 60 and a restart, a setup the graph run cannot take its rule. Either way the
// load file's copy at the From location goes first.
void graph_run(Tester& t) {
  t.g.graph_mode = 1;
  if (!graph_driver_loaded(t)) {
    take_back_load_copy(t);
    t.g.no_graph_driver = 1;
    if (const int code = CONF_RULES(t); code != 0) ERR_SCR(t, code);
    t.g.no_graph_driver = t.g.graph_mode = 0;
    throw Restart{};  // the restart loop closes the results and configuration files
  }
  if (!rules_pass(t)) {
    take_back_load_copy(t);
    return;
  }
  G_DO_IT(t);
}

}  // namespace

void G_OPENFILES(Tester& t) {
  Screen& s = t.p.screen();
  hold_lock(t);
  // A save or retrieve killed while its files went in place: the older files come back.
  files::recover_staged(working_file(t, staging_journal));
  while (!t.results.open()) {
    if (t.results.error() == err::rebuild_keys) {
      s.fill(Rect{25, 1, 1, 80}, ' ', attr::inverse);
      s.put(25, 1, centred("Rebuilding key files for korvalen", 80), attr::inverse);
      t.p.con.refresh();
      t.results.rebuild_keys();
      s.fill(Rect{25, 1, 1, 80}, ' ', attr::plain);
      if (t.results.error() == 0) break;
    } else if (t.results.error() == err::file_not_found ||
               (t.results.error() == err::bad_record_file &&
                is_empty_file(t.results.data_path()))) {
      // An empty file holds no results to lose; anything else foreign is left alone.
      if (t.results.create()) break;
    }
    t.p.con.stop_box("Cannot open korvalen - Error: " + t.results.error_text());
  }
  s.clear(attr::plain);
}

void KRPROG(Tester& t) {
  Screen& s = t.p.screen();
  s.clear(attr::plain);
  G_OPENFILES(t);
  draw_main_screen(s);
  s.cursor.visible = false;
  CURRENT_CONF(t, 0);
  SHOW_CONFIG(t);
  form::Menu menu = main_menu(t.p.con, tester_main_screen);
  menu.draw();
  while (true) {
    form::MenuResult r = menu.accept({{key::AltD}, {{key::Right, key::Enter}}});
    if (!r.chosen) {
      if (r.key == key::AltD)
        MEMCHECK(t);
      else if (r.key == key::Esc)
        t.p.con.beep();
      continue;
    }
    switch (r.item) {
      case 1:
        FILE_PROC(t);
        break;
      case 2:
        CONFIG_MENU(t);
        break;
      case 3:
        DO_WHAT(t);
        break;
      case 4:
        VIEW_WHAT(t);
        break;
      case 5:
        CLEAN_LOC(t);
        return;
    }
  }
}

void DO_WHAT(Tester& t) {
  STATUS(t, "pull_down");
  Pulldown menu(t.p.con, run_pulldown);
  form::MenuResult r = menu.accept();
  menu.close();
  if (r.chosen && r.item == 1 && prepare_run(t)) {
    t.g.graph_mode = 0;
    DO_IT(t);
  } else if (r.chosen && r.item == 2 && prepare_run(t)) {
    graph_run(t);
  }
  t.g.graph_mode = 0;
  STATUS(t, "main");
}

void VIEW_WHAT(Tester& t) {
  STATUS(t, "pull_down");
  Pulldown menu(t.p.con, display_pulldown);
  form::MenuResult r = menu.accept();
  menu.close();
  if (r.chosen && r.item == 1) {
    LDVIEW(t);
  } else if (r.chosen) {
    // Without a terminal that can show it the tester starts again, saying nothing.
    if (!graph_driver_loaded(t)) {
      t.results.close();
      t.config.close();
      throw Restart{};
    }
    G_VIEW(t);
  }
  STATUS(t, "main");
}

void run_tester(Tester& t) {
  t.save_as = SAVE_SELECT;
  while (true) {
    try {
      KRPROG(t);
      return;
    } catch (const Restart&) {
      t.results.close();
      t.config.close();
      t.local = Locals{};
    }
  }
}

}  // namespace kr::app
