#include "krload/krload_variant.h"

#include <array>
#include <cstdint>
#include <limits>

#include "core/kept_files.h"

namespace kr::app::krload {

namespace {

// The tester's update words without the Other size and the comment; with no saved-as
// name to keep, "save_select" sets only the status.
constexpr std::array<UpdateEntry, 15> krload_updates = {{
    {"createfile", change::load_file},
    {"select_drv_a", change::from_location},
    {"select_drv_b", change::to_location},
    {"iterations", change::samples},
    {"intervals", change::interval},
    {"do_it", change::results_name},
    {"config_menu1", change::results_name},
    {"do header", change::run_date},
    {"short_stop", change::samples_taken},
    {"waitloop", change::samples},
    {"save_select", change::results_name},
    {"cache_mode", change::multi_file},
    {"selrwmode", change::read_write},
    {"memvars", change::working_copies},
    {"config_menu", no_change},
}};
static_assert(words_known(krload_updates), "an update word no procedure uses");

constexpr std::array<SetupItem, 10> krload_setup = {
    SetupItem::from,      SetupItem::to,         SetupItem::size,      SetupItem::samples,
    SetupItem::frequency, SetupItem::read_write, SetupItem::direction, SetupItem::multi_file,
    SetupItem::schedule,  SetupItem::block_size};

constexpr std::array<RuleLine, 1> krload_rule_lines = {{
    {140, 2, "select a Transfer Size form the \"Setup\" menu option."},
}};

// The configuration record's first 16 fields, up to CACHE_HITS.
constexpr uint32_t krload_record_length = snc_layout[15].end();
static_assert(snc_layout[15].name == "CACHE_HITS");

constexpr Variant krload{
    .config_file = krload_config_name,
    .config_length = krload_record_length,
    .comment_length = 0,
    .keeps_setup = false,
    .lock_file = krload_lock_name,
    .files_name = "krload",
    .menu_box = Rect{4, 3, 7, 16},
    .info_line = false,
    .prompt_hides_cursor = false,
    .size_unit = 1024,
    .threshold_row = false,
    .name_and_date = false,
    .read_only_to = "NUL",
    .setup_row = 4,
    .setup_items = krload_setup,
    .other_size = false,
    .multi_file_prompt = "main",
    // No record numbers to run out of: only the count's own width bounds a run.
    .max_samples = std::numeric_limits<int32_t>::max(),
    .updates = krload_updates,
    .memory_rule = true,
    .rule_lines = krload_rule_lines,
    .load_names = LoadNames::random,
    .checks_free_space = false,
    .verify_prompt = "pull_down",
    .run_log = RunLog::count,
    .copy_failed = nullptr,
    .abandon_loses_setup = true,
};

}  // namespace

const Variant& krload_variant() {
  return krload;
}

}  // namespace kr::app::krload
