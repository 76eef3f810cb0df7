/*
 * Describes the tester as constant data: its files, screen layout, setup items, update table and
 * limits. A Tester refers to this one object, and procedures read their program's differences
 * through it.
 */
#include "core/variant.h"

#include <array>

#include "core/config_record.h"
#include "core/kept_files.h"
#include "core/results_record.h"

namespace kr::app {

namespace {
// The size is part of the type: too many items do not compile, while too few leave the rest
// value-initialised.
constexpr std::array<SetupItem, 11> tester_setup = {
    SetupItem::from,      SetupItem::to,         SetupItem::size,      SetupItem::samples,
    SetupItem::frequency, SetupItem::read_write, SetupItem::direction, SetupItem::multi_file,
    SetupItem::schedule,  SetupItem::threshold,  SetupItem::block_size};

// Designated initialisers must follow the order in which Variant declares its fields, so a new one
// goes in at its declared place.
constexpr Variant tester{
    .config_file = tester_config_name,
    .config_length = snc_record_length,
    .comment_length = comment_length,
    .keeps_setup = true,
    .lock_file = tester_lock_name,
    .files_name = "korvalen",
    .menu_box = Rect{4, 3, 11, 16},
    .info_line = true,
    .prompt_hides_cursor = true,
    .size_unit = 1,
    .threshold_row = true,
    .name_and_date = true,
    .read_only_to = "NUL:",
    .setup_row = 6,
    .setup_items = tester_setup,
    .other_size = true,
    .multi_file_prompt = "pull_down",
    // A sample's number is kept in 16 bits in the results.
    .max_samples = max_recno,
    .updates = tester_updates,
    .memory_rule = false,
    .rule_lines = {},
    .load_names = LoadNames::by_size,
    .checks_free_space = true,
    .verify_prompt = "do_what",
    .run_log = RunLog::results_file,
    .copy_failed = "Access Error - Check ARLs",
    .abandon_loses_setup = false,
};
// Tests run the sample limit with a small one; the tester's must be the record's.
static_assert(tester.max_samples == max_recno);
}  // namespace

// Static storage keeps the reference valid for as long as a Tester holds it.
const Variant& tester_variant() {
  return tester;
}

}  // namespace kr::app
