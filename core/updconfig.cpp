#include "core/updconfig.h"

#include <string>

#include "core/config_summary.h"
#include "core/variant.h"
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

namespace change {

void load_file(SncRecord& r, Globals&, std::string_view size, std::string_view name) {
  r.FS_SIZE = num(size);
  r.FS_NAME = name;
}

void from_location(SncRecord& r, Globals&, std::string_view location, std::string_view) {
  r.A_DRVPATH = location;
}

void to_location(SncRecord& r, Globals&, std::string_view location, std::string_view) {
  r.B_DRVPATH = location;
}

void samples(SncRecord& r, Globals&, std::string_view count, std::string_view) {
  r.ITERATIONS = num(count);
}

void interval(SncRecord& r, Globals& g, std::string_view seconds, std::string_view) {
  r.INTERVALS = num16(seconds);
  // Continuous transfers have no interval to vary.
  if (num(seconds) == 0) {
    r.RANDOMIZE = 0;
    g.cur_randomize = 0;
  }
}

void results_name(SncRecord& r, Globals&, std::string_view status, std::string_view) {
  r.RESULTS_NAME = status;
}

void clear_comment(SncRecord& r, Globals&, std::string_view, std::string_view) {
  r.COMMENTS = "";
}

void run_date(SncRecord& r, Globals&, std::string_view day, std::string_view) {
  r.RUN_DATE = num(day);
}

void samples_taken(SncRecord& r, Globals&, std::string_view count, std::string_view) {
  r.ACT_ITERS = num(count);
}

void saved_as(SncRecord& r, Globals&, std::string_view status, std::string_view name) {
  r.RESULTS_NAME = status;
  r.SAVED_AS = name;
}

void multi_file(SncRecord& r, Globals&, std::string_view names, std::string_view) {
  r.CACHE_HITS = num16(names);
  r.FILL_CACHE = num(names) != 0 ? 1 : 0;
}

void read_write(SncRecord& r, Globals&, std::string_view mode, std::string_view) {
  r.READ_WRITE = static_cast<uint8_t>(num(mode));
  // Read Only transfers into memory: the To location is the null device.
  if (num(mode) == 0) r.B_DRVPATH = "NUL";
}

void working_copies(SncRecord& r, Globals& g, std::string_view, std::string_view) {
  r.DIRECT_MODE = g.cur_direct_mode;
  r.RANDOMIZE = g.cur_randomize;
  r.FILL_CACHE = g.cur_fill_cache;
  r.READ_WRITE = g.cur_read_write;
  store_low_kbs(r, g.cur_low_kbs);
  r.THRE_MAX = static_cast<int16_t>(g.cur_thre_max);
  store_block_size(r, g.cur_block_size);
}

}  // namespace change

void apply_update(const Variant& v, SncRecord& r, Globals& g, UpdateWord keyword,
                  std::string_view v1, std::string_view v2) {
  // A word the program's own table lacks changes nothing, like one its table marks so.
  for (const UpdateEntry& e : v.updates)
    if (e.word == keyword.word() && e.change != no_change) e.change(r, g, v1, v2);
}

void UPDCONFIG(Tester& t, UpdateWord keyword, std::string_view value1, std::string_view value2) {
  // The stored record is the truth: changes made to the buffer since are dropped.
  if (!read_config(t)) return;
  apply_update(t.variant, t.SNC, t.g, keyword, value1, value2);
  // After a failed rewrite (reported by its stop box) the refresh reads the record back,
  // so the buffer, the panel and the working copies show what is stored, not the lost change.
  write_config(t);
  SHOW_CONFIG(t);
}

void UPDCONFIG(Tester& t, UpdateWord keyword, int64_t value1, std::string_view value2) {
  UPDCONFIG(t, keyword, std::to_string(value1), value2);
}

void CLRKEYS(Tester& t) {
  t.p.con.clear_keys();
}

}  // namespace kr::app
