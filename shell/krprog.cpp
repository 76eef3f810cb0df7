#include "shell/krprog.h"

#include "config/locations.h"
#include "config/rules.h"
#include "config/setup_menu.h"
#include "core/config_summary.h"
#include "core/pulldown.h"
#include "core/status.h"
#include "core/working_files.h"
#include "platform/form/form.h"
#include "results/browser.h"
#include "results/file_menu.h"
#include "results/save_check.h"
#include "run/do_it.h"
#include "shell/main_screen.h"

namespace kr::app {

namespace {
const PulldownSpec run_pulldown{8, 5, 14, 22, {" Text  ", " Graph "}};
const PulldownSpec display_pulldown{10, 5, 14, 22, {" Text  ", " Graph "}};

// The graph run and the graph view come with the graphics kit; until then their items
// say so with a beep.
void not_available(Tester& t) {
  t.p.con.beep();
}

form::Menu main_menu(Console& con) {
  std::vector<form::MenuItem> items;
  for (const MainMenuItem& m : main_menu_items) items.push_back({m.row, main_menu_col, m.text});
  return form::Menu(con, items, attr::menu_box, attr::menu_bar, form::Menu::Layout::column);
}

// Whether a location's file system has no more room than the load file (free space that
// cannot be measured counts as none).
uint8_t too_full(Tester& t, std::string_view location, int64_t size) {
  uint64_t free = t.p.dos.free_space_of(clip(location)).value_or(0);
  return free <= static_cast<uint64_t>(std::max<int64_t>(size, 0)) ? 1 : 0;
}

// Whether a stored location's drive letter still maps somewhere; the map may have changed
// since the location was set. A drive that is not there has no free space to measure,
// which would be taken for a full disk.
bool drive_mapped(Tester& t, std::string_view location) {
  const Resolved r = t.p.dos.resolve(clip(location), PathUse::directory);
  if (r.status.code != err::invalid_drive) return true;
  t.p.con.stop_box(r.status.text);
  return false;
}

// The checks and copies that come before a run; false when one of them refused it.
bool prepare_run(Tester& t) {
  t.g.to_short = t.g.from_short = t.g.graph_mode = 0;
  if (results_unsaved(t)) {
    int answer = SAVE_CHECK(t);
    if (answer == -1) return false;
    if (answer == 1) SAVE_SELECT(t);
  }
  STATUS(t, "do_what");
  CHECKPATH(t, t.SNC.A_DRVPATH.view(), "from");
  if (!rules_pass(t) || !drive_mapped(t, t.SNC.A_DRVPATH.view())) return false;
  if (t.SNC.READ_WRITE != 0) {
    CHECKPATH(t, t.SNC.B_DRVPATH.view(), "to");
    if (!rules_pass(t) || !drive_mapped(t, t.SNC.B_DRVPATH.view())) return false;
  }
  EXIST_LOC(t);
  t.g.to_short = t.g.from_short = 0;
  t.g.work_file_name = t.SNC.FS_NAME.clipped();
  const int64_t size = t.SNC.FS_SIZE;
  if (!same_location(t.p.dos, t.p.dos.current(), t.SNC.A_DRVPATH.view())) {
    t.g.from_short = too_full(t, t.SNC.A_DRVPATH.view(), size);
    if (CONF_RULES(t) == 110) {
      ERR_SCR(t, 110);
      return false;
    }
    // A load file refused for lack of room is not there to copy; the rule check below
    // says why (code 90) instead of a stop box about a missing file.
    if (t.g.work_short == 0) {
      std::string target =
          std::string(t.SNC.A_DRVPATH.clipped()) + std::string(t.SNC.FS_NAME.clipped());
      FileStatus copied = t.p.dos.copy_file(t.g.work_file_name.clipped(), target);
      if (!copied.ok()) {
        t.p.con.stop_box(copied.text);
        return false;
      }
    }
  }
  if (!(t.SNC.B_DRVPATH == "NUL")) t.g.to_short = too_full(t, t.SNC.B_DRVPATH.view(), size);
  return rules_pass(t);
}
}  // namespace

void G_OPENFILES(Tester& t) {
  Screen& s = t.p.screen();
  while (!t.locked) {  // held from the first start until the program ends
    FileStatus locked = t.lock.acquire(working_file(t, "korvalen.lck"));
    t.locked = locked.ok();
    if (!t.locked) t.p.con.stop_box("Cannot open korvalen - Error: " + locked.text);
  }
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
  form::Menu menu = main_menu(t.p.con);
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
  } else if (r.chosen && r.item == 2) {
    not_available(t);
  }
  STATUS(t, "main");
}

void VIEW_WHAT(Tester& t) {
  STATUS(t, "pull_down");
  Pulldown menu(t.p.con, display_pulldown);
  form::MenuResult r = menu.accept();
  menu.close();
  if (r.chosen && r.item == 1)
    LDVIEW(t);
  else if (r.chosen)
    not_available(t);
  STATUS(t, "main");
}

void run_tester(Tester& t) {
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
