// The Setup pickers that are pick lists of fixed choices.
#include <array>

#include "config/frequencies.h"
#include "config/load_file.h"
#include "config/picker_kit.h"
#include "config/setup_menu.h"
#include "core/status.h"
#include "core/updconfig.h"
#include "core/variant.h"

namespace kr::app {

using setup::ListExits;
using setup::pick;
using setup::popup;

void TRANS_SIZE(Tester& t) {
  std::vector<std::string> items;
  for (const TransferSize& s : transfer_sizes) items.emplace_back(s.item);
  if (t.variant.other_size) items.emplace_back("-Other-");
  // The items from row 6, the frame and the shadow.
  form::Window w(t.p.con, popup(5, 29, static_cast<int>(items.size()) + 3, 13));
  const int item = pick(t, {6, 31, items, "trans_size", ListExits::left_right});
  if (item == 0) return;
  // Items count from 1 in table order, so item 1 is transfer_sizes[0]. "-Other-" was appended
  // last, so its number is one past the table: with 8 sizes it would be item 9.
  if (item <= static_cast<int>(transfer_sizes.size())) {
    const TransferSize& s = transfer_sizes[static_cast<size_t>(item - 1)];
    CREATEFILE(t, s.bytes, s.name);
  } else {
    USERSIZE(t);
  }
  STATUS(t, "pull_down");
  WRITESCREEN(t, "trans_size");
}

void INTERVALS(Tester& t) {
  form::Window w(t.p.con, popup(6, 31, 15, 19));
  std::vector<std::string> items;
  for (const Frequency& f : frequencies) items.emplace_back(f.item);
  const int item = pick(t, {8, 34, items, "intervals", ListExits::esc_only});
  if (item == 0) return;
  UPDCONFIG(t, "intervals", frequencies[static_cast<size_t>(item - 1)].seconds);
  // The test reads the configuration, not the picked item, so it has to come after UPDCONFIG. An
  // interval of 0 skips the second list.
  if (t.SNC.INTERVALS != 0) SELECT_RAND(t);
  WRITESCREEN(t, "intervals");
  STATUS(t, "pull_down");
}

void SELECT_RAND(Tester& t) {
  form::Window w(t.p.con, popup(15, 46, 7, 19));
  const int item =
      pick(t, {17, 48, {" Variable     ", " Non-Variable "}, "select_rand", ListExits::left_right});
  if (item == 0) return;
  // Variable is item 1 and gives 1, Non-Variable is item 2 and gives 0. Leaving the list has
  // already returned, so the old choice stays.
  t.g.cur_randomize = item == 1 ? 1 : 0;
  UPDCONFIG(t, "memvars");
}

void SELRWMODE(Tester& t) {
  form::Window w(t.p.con, popup(6, 29, 7, 17));
  const int item =
      pick(t, {8, 31, {" Read/Write ", " Read Only  "}, "selrwmode", ListExits::left_right});
  if (item == 0) return;
  t.g.cur_read_write = item == 1 ? 1 : 0;
  UPDCONFIG(t, "selrwmode", t.g.cur_read_write);
  WRITESCREEN(t, "selrwmode");
  STATUS(t, "pull_down");
}

void DIRECTION(Tester& t) {
  form::Window w(t.p.con, popup(6, 29, 7, 22));
  const int item = pick(
      t, {8, 31, {" Uni-Directional ", " Bi-Directional  "}, "direction", ListExits::left_right});
  if (item == 0) return;
  // Here the second item sets the flag, while in SELRWMODE the first does: Uni-Directional gives
  // 0, Bi-Directional 1. If the two texts change places, this test must change too.
  t.g.cur_direct_mode = item == 2 ? 1 : 0;
  UPDCONFIG(t, "memvars");
  WRITESCREEN(t, "direction");
  STATUS(t, "pull_down");
}

void CACHE_PROMPT(Tester& t) {
  form::Window w(t.p.con, popup(7, 31, 7, 28));
  const int item = pick(t, {9,
                            34,
                            {" Single File Name    ", " Multiple File Names "},
                            "pull_down",
                            ListExits::left_right_quiet});
  if (item == 0) return;
  if (item == 1) {
    t.g.cur_fill_cache = 0;
    UPDCONFIG(t, "cache_mode", 0);
  } else {
    // Set before CACHE_MODE runs, because that picker clears the flag again on Esc or a count of
    // 0. A count of 5 leaves it at 1.
    t.g.cur_fill_cache = 1;
    CACHE_MODE(t);
  }
  WRITESCREEN(t, "cache_prompt");
  STATUS(t, t.variant.multi_file_prompt);
}

void SETHRESHOLD(Tester& t) {
  form::Window w(t.p.con, popup(6, 29, 7, 28));
  const int item = pick(t, {8,
                            31,
                            {" Enable Notification  ", " Disable Notification "},
                            "pull_down",
                            ListExits::left_right});
  if (item == 0) return;
  if (item == 1) {
    THRESFLAGS(t);
  } else {
    // The rate and the count are cleared along with the flag to keep the three in step: THRESFLAGS
    // switches the notification on just when both are non-zero, and it opens its entries on these
    // values.
    t.g.cur_low_kbs = 0;
    t.g.cur_thre_max = 0;
    t.g.thresholds_on = 0;
    UPDCONFIG(t, "memvars");
  }
  WRITESCREEN(t, "sethreshold");
  STATUS(t, "pull_down");
}

}  // namespace kr::app
