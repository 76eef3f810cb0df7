/*
 * Asks whether unsaved results, or an unsaved comment on them, should be kept. The working name in
 * RESULTS_NAME carries the state: results_unsaved reads it to tell whether to ask, and SAVE_CHECK
 * to word the question. SAVE_CHECK saves nothing itself; its caller acts on the answer, through
 * save_results for a yes.
 */
#include "config/save_check.h"

#include <cctype>
#include <string>

#include "core/status.h"
#include "core/updconfig.h"
#include "core/variant.h"
#include "platform/form/form.h"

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
  // Any name but "new" is worded as a comment, so call this only when results_unsaved holds.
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
  // An empty answer becomes 0 and so ends as -1.
  const char c =
      a.size() == 1 ? static_cast<char>(std::toupper(static_cast<unsigned char>(a[0]))) : 0;
  if (c == 'Y') return 1;
  if (c == 'N') return 0;
  w.close();
  STATUS(t, "main");
  return -1;
}

bool save_results(Tester& t) {
  if (!t.save_as) return false;
  t.save_as(t);
  return true;
}

}  // namespace kr::app
