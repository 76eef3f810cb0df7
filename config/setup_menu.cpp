#include "config/setup_menu.h"

#include <array>

#include "config/save_check.h"
#include "core/pulldown.h"
#include "core/status.h"
#include "core/updconfig.h"
#include "core/variant.h"

namespace kr::app {

namespace {

// Every item a Setup pull-down may offer, in the order of SetupItem.
struct SetupEntry {
  const char* text;
  void (*picker)(Tester&);
};
constexpr std::array<SetupEntry, 11> setup_entries = {{
    {" Transfer From  ", SELECT_DRV_A},
    {" Transfer To    ", SELECT_DRV_B},
    {" Transfer Size  ", TRANS_SIZE},
    {" Samples        ", ITERATIONS},
    {" Frequency      ", INTERVALS},
    {" Read/Write     ", SELRWMODE},
    {" Direction      ", DIRECTION},
    {" Multi-File     ", CACHE_PROMPT},
    {" Schedule       ", SETWAITS},
    {" Threshold      ", SETHRESHOLD},
    {" Block Size     ", BLOCK_SIZE},
}};

// Unsaved results are dealt with before a picker can change the setup they were made
// under. False when the user backed out of the question.
bool settle_unsaved_results(Tester& t) {
  if (!results_unsaved(t)) return true;
  const int answer = SAVE_CHECK(t);
  if (answer == -1) return false;
  if (answer == 1)
    save_results(t);
  else if (answer == 0)
    UPDCONFIG(t, "config_menu2", "clr_comment");
  UPDCONFIG(t, "config_menu1", "blank");
  return true;
}

const SetupEntry& entry(SetupItem item) {
  return setup_entries[static_cast<size_t>(item)];
}

}  // namespace

void CONFIG_MENU(Tester& t) {
  // Beside the Setup item, from the variant's row: the items, the frame and the shadow;
  // items from column 23.
  const std::span<const SetupItem> items = t.variant.setup_items;
  PulldownSpec layout{t.variant.setup_row, static_cast<int>(items.size()) + 3, 24, 23, {},
                      t.variant.menu_box};
  for (SetupItem item : items) layout.items.emplace_back(entry(item).text);
  Pulldown menu(t.p.con, layout);
  STATUS(t, "pull_down");
  form::hide_cursor(t.p.con);
  while (true) {
    // Right ends the list on the highlighted item, as Enter does; Left leaves.
    const form::MenuResult r = menu.accept(true);
    if (!r.chosen || !settle_unsaved_results(t)) {
      STATUS(t, "main");
      return;
    }
    entry(items[static_cast<size_t>(r.item - 1)]).picker(t);
    UPDCONFIG(t, "memvars");
  }
}

}  // namespace kr::app
