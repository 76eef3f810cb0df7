#include "results/save_check.h"

#include <cctype>
#include <string>

#include "core/config_summary.h"
#include "core/status.h"
#include "core/updconfig.h"
#include "core/variant.h"
#include "platform/form/form.h"
#include "run/load_file.h"
#include "run/run_log.h"

namespace kr::app {

namespace {
constexpr form::WindowSpec question_window{10, 25, 5, 33, attr::pulldown, Frame::double_line, true};
}  // namespace

bool results_unsaved(const Tester& t) {
  // A program that keeps no results has none to lose.
  return t.variant.run_log == RunLog::results_file &&
         (t.SNC.RESULTS_NAME == "new" || t.SNC.RESULTS_NAME == "note");
}

int SAVE_CHECK(Tester& t) {
  const bool results = t.SNC.RESULTS_NAME == "new";
  form::Window w(t.p.con, question_window);
  w.text(2, 3, results ? "Results have not been saved!" : "Comment has not been saved!");
  w.text(3, 3, results ? "Save last results ? (y/n)" : "Save last comment ? (y/n)");
  form::Entry answer(t.p.con, {.row = w.row(3),
                               .col = w.col(29),
                               .width = 1,
                               .attr = attr::pulldown,
                               .complete_when_full = true});
  STATUS(t, "clear");
  form::hide_cursor(t.p.con);
  answer.set("");
  CLRKEYS(t);
  answer.accept();
  std::string a = answer.value();
  const char c =
      a.size() == 1 ? static_cast<char>(std::toupper(static_cast<unsigned char>(a[0]))) : 0;
  if (c == 'Y') return 1;
  if (c == 'N') return 0;
  w.close();
  STATUS(t, "main");
  return -1;
}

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
    SAVE_SELECT(t);
  }
  empty_log(t);
  // The next start makes a program that keeps no setup begin afresh anyway.
  if (t.variant.keeps_setup) CURRENT_CONF(t, 1);
}

}  // namespace kr::app
