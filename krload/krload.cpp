#include "krload/krload.h"

#include "config/setup_menu.h"
#include "core/config_summary.h"
#include "core/program_lock.h"
#include "core/status.h"
#include "krload/krload_cleanup.h"
#include "krload/main_screen.h"
#include "platform/form/form.h"
#include "run/clean_loc.h"
#include "run/do_it.h"

namespace kr::app::krload {

void KRLOAD(Tester& t) {
  Screen& s = t.p.screen();
  s.clear(attr::plain);
  const bool first_start = !t.locked;
  hold_lock(t);
  // A krload killed here left what its krload.dat names; it goes before the file is made
  // afresh. A restart finds nothing left: the abandon removed it.
  if (first_start) clear_last_run(t);
  // From here every way out takes the load file with it.
  ExitGuard load_file = guard_load_file(t);
  draw_main_screen(s, krload_main_screen);
  s.cursor.visible = false;
  CURRENT_CONF(t, 0);
  SHOW_CONFIG(t);
  form::Menu menu = main_menu(t.p.con, krload_main_screen);
  menu.draw();
  while (true) {
    const form::MenuResult r = menu.accept({{}, {{key::Right, key::Enter}}});
    if (!r.chosen) {
      if (r.key == key::Esc) t.p.con.beep();
      continue;
    }
    switch (r.item) {
      case 1:
        CONFIG_MENU(t);
        break;
      case 2:
        DO_WHAT(t);
        break;
      case 3:
        CLEAN_LOC(t);
        return;
    }
  }
}

void DO_WHAT(Tester& t) {
  if (prepare_krload_run(t)) DO_IT(t);
  STATUS(t, "main");
}

void run_krload(Tester& t) {
  while (true) {
    try {
      KRLOAD(t);
      return;
    } catch (const Restart&) {
      t.config.close();
      t.local = Locals{};
    }
  }
}

}  // namespace kr::app::krload
