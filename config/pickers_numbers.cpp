// The Setup pickers that take one number: the Other transfer size, the number of samples,
// the number of Multi-File target names and the copies' block size.
#include <cstdint>
#include <optional>

#include "config/load_file.h"
#include "config/picker_kit.h"
#include "config/setup_menu.h"
#include "core/status.h"
#include "core/updconfig.h"
#include "core/variant.h"
#include "core/wide_settings.h"
#include "platform/text/number_format.h"

namespace kr::app {

namespace {

// Runs a one-number window until Esc (nothing) or a number within [low, high]; any other
// text beeps and stays.
std::optional<int64_t> enter_number(Tester& t, const form::EntrySpec& layout, int64_t start,
                                    int64_t low, int64_t high) {
  std::vector<form::Entry> fields;
  fields.emplace_back(t.p.con, layout, digits(start));
  int64_t entered = 0;
  const bool done = setup::edit_fields(t, fields, [&](int, const std::string& text) {
    if (!is_number(text)) return false;
    entered = text_to_int(text);
    return entered >= low && entered <= high;
  });
  if (!done) return std::nullopt;
  return entered;
}

constexpr int64_t largest_size = 2'147'483'647;  // the size is stored in 32 bits

}  // namespace

void USERSIZE(Tester& t) {
  form::Window w(t.p.con, setup::popup(13, 22, 6, 40));
  w.text(3, 6, "Number of Bytes:");
  STATUS(t, "iterations");
  const auto size =
      enter_number(t, setup::number_entry(w.row(3), w.col(23), 12), t.SNC.FS_SIZE, 0, largest_size);
  if (size) {
    CREATEFILE(t, *size, other_load_name);
    // Recorded even when CREATEFILE refused the file: the rules report the lack of space.
    UPDCONFIG(t, "usersize", *size, other_load_name);
  }
  STATUS(t, "pull_down");
}

void ITERATIONS(Tester& t) {
  form::Window w(t.p.con, setup::popup(13, 22, 6, 40));
  w.text(3, 5, "Number of Samples:");
  STATUS(t, "iterations");
  const auto samples = enter_number(t, setup::number_entry(w.row(3), w.col(24), 12),
                                    t.SNC.ITERATIONS, 0, t.variant.max_samples);
  if (samples) {
    UPDCONFIG(t, "iterations", *samples);
    WRITESCREEN(t, "iterations", digits(*samples));
  }
  STATUS(t, "pull_down");
}

void CACHE_MODE(Tester& t) {
  form::Window w(t.p.con, setup::popup(6, 39, 6, 40));
  w.text(3, 7, "Number of Target Files:");
  STATUS(t, "cache_mode");
  form::EntrySpec layout = setup::number_entry(w.row(3), w.col(31), 3);
  std::vector<form::Entry> fields;
  fields.emplace_back(t.p.con, layout, digits(t.SNC.CACHE_HITS));
  int64_t count = 0;
  const bool done = setup::edit_fields(t, fields, [&](int, const std::string& text) {
    // A blank count is no count.
    const int64_t v = clip(text).empty() ? 0 : text_to_int(text);
    if (!(clip(text).empty() || is_number(text)) || v < 0) return false;
    count = v;
    return true;
  });
  if (!done || count == 0) {
    t.g.cur_fill_cache = 0;
    UPDCONFIG(t, "cache_mode", 0);
  } else {
    UPDCONFIG(t, "cache_mode", count);
  }
  WRITESCREEN(t, "cache_mode");
  STATUS(t, "pull_down");
}

void BLOCK_SIZE(Tester& t) {
  form::Window w(t.p.con, setup::popup(13, 22, 6, 40));
  w.text(3, 4, "Block Size in Bytes:");
  STATUS(t, "iterations");
  form::EntrySpec layout = setup::text_entry(w.row(3), w.col(25), 9);
  layout.upper = true;
  std::vector<form::Entry> fields;
  fields.emplace_back(t.p.con, layout, digits(t.g.cur_block_size));
  int32_t bytes = 0;
  const bool done = setup::edit_fields(t, fields, [&](int, const std::string& text) {
    const std::optional<int32_t> b = parse_block_size(text);
    if (b) bytes = *b;
    return b.has_value();
  });
  // Stored by the pull-down's "memvars", as the other working copies are.
  if (done) t.g.cur_block_size = bytes;
  STATUS(t, "pull_down");
}

}  // namespace kr::app
