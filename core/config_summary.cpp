#include "core/config_summary.h"

#include <unistd.h>

#include "core/status.h"
#include "core/variant.h"
#include "core/working_files.h"
#include "platform/clock/calendar.h"
#include "platform/text/number_format.h"

namespace kr::app {

namespace {
void show_at(Tester& t, int row, int col, std::string_view text) {
  t.p.screen().put_beneath(row, col, text);
}

// Creates the configuration with the defaults. A file that cannot be created is asked
// about again until it can be or the user quits.
void create_defaults(Tester& t) {
  while (!t.config.create())
    t.p.con.stop_box("Cannot create " + host_file_name(t.config.failed_path()) + " - " +
                     t.config.error_text());
  set_defaults(t.SNC);
  encode(t.SNC, t.config);
  if (!t.config.add()) t.p.con.stop_box(t.config.error_text());
}

// Why an opened configuration cannot be used, "" when it can. A file cut inside its one
// record opens with no record at all.
std::string damage(Tester& t, bool opened) {
  if (opened) return t.config.records() >= 1 ? "" : "No Setup Record";
  int code = t.config.error();
  return code == err::bad_record_file || code == err::rebuild_keys ? t.config.error_text() : "";
}

// Opens the stored configuration; false when it has to be created. Only damage moves the
// files aside; a file that cannot be opened stays where it is, and the question comes back
// until it can be opened or the user quits.
bool open_stored(Tester& t) {
  while (true) {
    bool opened = t.config.open();
    int code = t.config.error();
    if (code == err::file_not_found) return false;
    if (code == err::bad_record_file && is_empty_file(t.config.data_path())) return false;
    std::string why = damage(t, opened);
    if (opened && why.empty()) return true;
    if (why.empty()) {
      t.p.con.stop_box("Cannot open " + host_file_name(t.config.failed_path()) + " - " +
                       t.config.error_text());
      continue;
    }
    t.config.close();
    SetAside kept = set_aside(t.config);
    if (kept.status.ok()) {
      t.p.con.stop_box(why + ", moved to " + kept.name);
      return false;
    }
    t.p.con.stop_box("Cannot move " + host_file_name(t.config.data_path()) + " - " +
                     kept.status.text);
  }
}

// A program that keeps no setup between starts replaces its own configuration file, read
// only or cut short as it may be. A file of that name that is not its own record file is
// left alone: the stop box says why the program cannot start, and Enter looks again.
void start_afresh(Tester& t) {
  while (true) {
    const bool opened = t.config.open();
    const int code = t.config.error();
    const std::string why = t.config.error_text();
    t.config.close();
    if (opened || code == err::file_not_found ||
        (code == err::bad_record_file && is_empty_file(t.config.data_path())))
      break;
    t.p.con.stop_box("Cannot start - " + host_file_name(t.config.data_path()) + ": " + why);
  }
  ::unlink(t.config.data_path().c_str());
  create_defaults(t);
}
}  // namespace

bool read_config(Tester& t) {
  if (!t.config.get(1)) {
    t.p.con.stop_box(t.config.error_text());
    return false;
  }
  t.SNC = decode_snc(t.config);
  return true;
}

bool write_config(Tester& t) {
  encode(t.SNC, t.config);
  if (!t.config.put()) {
    t.p.con.stop_box(t.config.error_text());
    return false;
  }
  return true;
}

void CURRENT_CONF(Tester& t, int reset) {
  if (!t.variant.keeps_setup)
    start_afresh(t);
  else if (reset == 1 || !open_stored(t))
    create_defaults(t);
  read_config(t);
  STATUS(t, "main");
}

FrequencyText frequency_text(int intervals) {
  if (intervals > 60) return {format_int(intervals / 60, 3), "Minutes   "};
  if (intervals == 0) return {format_int(0, 3), "Continuous"};
  return {format_int(intervals, 3), "Seconds   "};
}

std::string multi_file_text(int fill_cache, int cache_hits) {
  if (fill_cache == 1 && cache_hits != 0)
    return pad(digits(cache_hits) + " Unique File Names ", 24);
  return pad("Off", 24);
}

std::string threshold_text(int32_t low_kbs, int32_t thre_max) {
  // The rate in full, as it was set: a rate of more than four digits cut to four would be
  // another rate. The suffix goes where the row has no room for it.
  std::string text = "< " + digits(low_kbs) + " ETR for " + digits(thre_max).substr(0, 4);
  const std::string suffix = text.size() > 16 ? " Spls" : " Samples";
  if (text.size() + suffix.size() <= 24) text += suffix;
  return pad(text, 24);
}

std::string block_size_label(int32_t bytes) {
  return pad(bytes == default_block_size ? "" : "Block Size    :", 15);
}

std::string block_size_value(int32_t bytes) {
  return pad(bytes == default_block_size ? "" : format_int(bytes, 9) + " Bytes", 20);
}

void take_working_copies(const SncRecord& c, Globals& g, uint32_t record_length) {
  g.cur_direct_mode = c.DIRECT_MODE;
  g.cur_randomize = c.RANDOMIZE;
  g.cur_fill_cache = c.FILL_CACHE;
  g.cur_read_write = c.READ_WRITE;
  g.cur_low_kbs = stored_low_kbs(c);
  g.cur_thre_max = c.THRE_MAX;
  if (keeps_bucket(record_length)) g.cur_block_size = stored_block_size(c);
}

void SHOW_CONFIG(Tester& t) {
  if (!read_config(t)) return;
  const SncRecord& c = t.SNC;
  const Variant& v = t.variant;
  if (v.name_and_date) {
    show_at(t, 23, 13, pad(c.SAVED_AS.view(), 42));
    show_at(t, 23, 72, format_date(c.RUN_DATE));
  }
  show_at(t, 7, 46, c.A_DRVPATH.view());
  show_at(t, 8, 46, c.B_DRVPATH.view());
  show_at(t, 10, 56, format_int_or_stars(c.FS_SIZE / v.size_unit, 9));
  show_at(t, 11, 56, format_int_or_stars(c.ITERATIONS, 9));
  FrequencyText f = frequency_text(c.INTERVALS);
  show_at(t, 12, 62, f.number);
  show_at(t, 12, 66, f.unit);
  show_at(t, 13, 56, pad(c.RANDOMIZE == 1 ? "Variable      " : "Non-Variable  ", 15));
  show_at(t, 16, 52, multi_file_text(c.FILL_CACHE, c.CACHE_HITS));
  show_at(t, 15, 56, c.DIRECT_MODE == 1 ? "Bi-Directional " : "Uni-Directional");
  show_at(t, 14, 56, pad(c.READ_WRITE == 1 ? "Read/Write" : "Read Only ", 15));
  show_at(t, 17, 52, pad(t.g.schedule_on == 1 ? "On " : "Off", 24));
  const int32_t low_kbs = stored_low_kbs(c);
  if (v.threshold_row)
    show_at(t, 18, 52, low_kbs != 0 ? threshold_text(low_kbs, c.THRE_MAX) : pad("Off", 24));
  take_working_copies(c, t.g, t.config.format().record_length);
  // Only a block size that is not the default has a row, between the locations and sizes.
  show_at(t, 9, 41, block_size_label(t.g.cur_block_size));
  show_at(t, 9, 56, block_size_value(t.g.cur_block_size));
}

}  // namespace kr::app
