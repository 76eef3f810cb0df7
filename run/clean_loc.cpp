#include "run/clean_loc.h"

#include "config/load_file.h"
#include "config/save_check.h"
#include "core/config_summary.h"
#include "core/variant.h"
#include "run/run_log.h"

namespace kr::app {

void CLEAN_LOC(Tester& t) {
  delete_load_file(t.SNC.FS_NAME.view());
  // Leaving with unsaved results takes a Y or an N; nothing else gets past the question.
  while (results_unsaved(t)) {
    int answer = SAVE_CHECK(t);
    if (answer == -1) {
      t.p.con.beep();
      continue;
    }
    if (answer == 0) break;
    if (!save_results(t)) break;
  }
  empty_log(t);
  // The next start makes a program that keeps no setup begin afresh anyway.
  if (t.variant.keeps_setup) CURRENT_CONF(t, 1);
}

}  // namespace kr::app
