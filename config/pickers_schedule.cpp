// The Setup pickers with several entries: the schedule's times and dates, and the
// threshold's rate and sample count. The schedule lives as long as the program runs.
#include <optional>
#include <string>

#include "config/picker_kit.h"
#include "config/setup_menu.h"
#include "core/status.h"
#include "core/updconfig.h"
#include "core/wide_settings.h"
#include "platform/clock/calendar.h"
#include "platform/text/fixed_string.h"
#include "platform/text/number_format.h"

namespace kr::app {

namespace {

// A schedule time of 0 is no time: its entry is blank.
std::string time_text(int32_t clock_value) {
  return clock_value == 0 ? std::string() : format_time(clock_value);
}

}  // namespace

void SETWAITS(Tester& t) {
  Globals& g = t.g;
  const int32_t today = t.p.clock().today();
  if (g.start_date == 0) g.start_date = today;
  if (g.end_date == 0) g.end_date = today;

  form::Window w(t.p.con, setup::popup(6, 36, 9, 28));
  w.text(3, 4, "Start time  :");
  w.text(4, 4, "End time    :");
  w.text(5, 4, "Start date  :");
  w.text(6, 4, "End date    :");
  std::vector<form::Entry> fields;
  fields.emplace_back(t.p.con, setup::time_entry(w.row(3), w.col(17)), time_text(g.start_time));
  fields.emplace_back(t.p.con, setup::time_entry(w.row(4), w.col(17)), time_text(g.end_time));
  fields.emplace_back(t.p.con, setup::date_entry(w.row(5), w.col(17)), format_date(g.start_date));
  fields.emplace_back(t.p.con, setup::date_entry(w.row(6), w.col(17)), format_date(g.end_date));
  STATUS(t, "setwaits");

  // Each value is stored as its entry is left, so Esc keeps what was entered before.
  int32_t* const values[] = {&g.start_time, &g.end_time, &g.start_date, &g.end_date};
  const bool done = setup::edit_fields(t, fields, [&](int n, const std::string& text) {
    const std::optional<int32_t> v = n <= 2 ? parse_time(text) : parse_date(text);
    if (!v) return false;  // 25:00, 02/30/27, or a half-typed entry
    *values[n - 1] = *v;
    return true;
  });
  if (done) {
    g.schedule_on = g.start_time != 0 || g.end_time != 0 ? 1 : 0;
    WRITESCREEN(t, "setwaits");
  }
  STATUS(t, "pull_down");
}

void THRESFLAGS(Tester& t) {
  Globals& g = t.g;
  // The rate's entry takes today's rates: eight digits, or "110M" and "30G".
  form::Window w(t.p.con, setup::popup(10, 38, 7, 36));
  w.text(3, 4, "When average ETR is less");
  w.text(4, 4, "than");
  w.text(4, 18, "for");
  w.text(4, 27, "samples");
  form::EntrySpec rate = setup::text_entry(w.row(4), w.col(9), 8);
  rate.upper = true;
  std::vector<form::Entry> fields;
  fields.emplace_back(t.p.con, rate, digits(g.cur_low_kbs));
  fields.emplace_back(t.p.con, setup::number_entry(w.row(4), w.col(22), 4), digits(g.cur_thre_max));
  STATUS(t, "thres_flags");

  const bool done = setup::edit_fields(t, fields, [&](int n, const std::string& text) {
    // A window of fewer than 0 samples never fills; blank is 0, which switches the
    // notification off.
    if (n == 1) {
      const std::optional<int32_t> kbs = parse_rate(text);
      if (!kbs) return false;
      g.cur_low_kbs = *kbs;
      return true;
    }
    if (!clip(text).empty() && !is_number(text)) return false;
    const int64_t v = text_to_int(text);
    if (v < 0) return false;
    g.cur_thre_max = static_cast<int32_t>(v);
    return true;
  });
  if (done) {
    g.thresholds_on = g.cur_low_kbs != 0 && g.cur_thre_max != 0 ? 1 : 0;
    UPDCONFIG(t, "memvars");
  }
  STATUS(t, "pull_down");
}

}  // namespace kr::app
