#include "core/updconfig.h"

#include <string>

#include "core/config_summary.h"
#include "platform/text/number_format.h"

namespace kr::app {

namespace {
int32_t num(std::string_view v) {
  return static_cast<int32_t>(text_to_int(v));
}
int16_t num16(std::string_view v) {
  return static_cast<int16_t>(text_to_int(v));
}
}  // namespace

void apply_update(SncRecord& r, Globals& g, std::string_view keyword, std::string_view v1,
                  std::string_view v2) {
  std::string_view k = clip(keyword);
  if (k == "createfile" || k == "usersize") {
    r.FS_SIZE = num(v1);
    r.FS_NAME = v2;
  } else if (k == "select_drv_a") {
    r.A_DRVPATH = v1;
  } else if (k == "select_drv_b") {
    r.B_DRVPATH = v1;
  } else if (k == "iterations") {
    r.ITERATIONS = num(v1);
  } else if (k == "intervals") {
    r.INTERVALS = num16(v1);
    if (num(v1) == 0) {
      r.RANDOMIZE = 0;
      g.cur_randomize = 0;
    }
  } else if (k == "do_it" || k == "take_note" || k == "config_menu1") {
    r.RESULTS_NAME = v1;
  } else if (k == "config_menu2") {
    r.COMMENTS = "";
  } else if (k == "do header") {
    r.RUN_DATE = num(v1);
  } else if (k == "short_stop") {
    r.ACT_ITERS = num(v1);
  } else if (k == "waitloop") {
    r.ITERATIONS = num(v1);
  } else if (k == "save_select") {
    r.RESULTS_NAME = v1;
    r.SAVED_AS = v2;
  } else if (k == "cache_mode") {
    r.CACHE_HITS = num16(v1);
    r.FILL_CACHE = num(v1) != 0 ? 1 : 0;
  } else if (k == "selrwmode") {
    r.READ_WRITE = static_cast<uint8_t>(num(v1));
    if (num(v1) == 0) r.B_DRVPATH = "NUL";
  } else if (k == "memvars") {
    r.DIRECT_MODE = g.cur_direct_mode;
    r.RANDOMIZE = g.cur_randomize;
    r.FILL_CACHE = g.cur_fill_cache;
    r.READ_WRITE = g.cur_read_write;
    r.LOWKBS = static_cast<int16_t>(g.cur_low_kbs);
    r.THRE_MAX = static_cast<int16_t>(g.cur_thre_max);
  }
}

void UPDCONFIG(Tester& t, std::string_view keyword, std::string_view value1,
               std::string_view value2) {
  // The stored record is the truth: changes made to the buffer since are dropped.
  if (!read_config(t)) return;
  apply_update(t.SNC, t.g, keyword, value1, value2);
  // After a failed rewrite (reported by its stop box) the refresh reads the record back,
  // so the buffer, the panel and the working copies show what is stored, not the lost change.
  write_config(t);
  SHOW_CONFIG(t);
}

void UPDCONFIG(Tester& t, std::string_view keyword, int64_t value1, std::string_view value2) {
  UPDCONFIG(t, keyword, std::to_string(value1), value2);
}

void CLRKEYS(Tester& t) {
  t.p.con.clear_keys();
}

}  // namespace kr::app
