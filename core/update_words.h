// The key words of the configuration update and the change each makes: one table, looked
// up once. The tester's table holds every word a procedure may use, so it gives the word
// type; a program whose update knows fewer words, or changes other fields for one, keeps
// a table of its own in its variant (checked with words_known()).
#pragma once

#include <array>
#include <string_view>

#include "core/config_record.h"
#include "core/globals.h"
#include "core/keyword.h"

namespace kr::app {

// Changes the record (and the working copies it touches) from the update's two values.
using Change = void (*)(SncRecord& r, Globals& g, std::string_view value1, std::string_view value2);

// Marks a word that is used on purpose to rewrite the record and refresh the panel
// without changing a field.
inline constexpr Change no_change = nullptr;

struct UpdateEntry {
  std::string_view word;
  Change change;
};

namespace change {
void load_file(SncRecord& r, Globals& g, std::string_view size, std::string_view name);
void from_location(SncRecord& r, Globals& g, std::string_view location, std::string_view);
void to_location(SncRecord& r, Globals& g, std::string_view location, std::string_view);
void samples(SncRecord& r, Globals& g, std::string_view count, std::string_view);
void interval(SncRecord& r, Globals& g, std::string_view seconds, std::string_view);
void results_name(SncRecord& r, Globals& g, std::string_view status, std::string_view);
void clear_comment(SncRecord& r, Globals& g, std::string_view, std::string_view);
void run_date(SncRecord& r, Globals& g, std::string_view day, std::string_view);
void samples_taken(SncRecord& r, Globals& g, std::string_view count, std::string_view);
void saved_as(SncRecord& r, Globals& g, std::string_view status, std::string_view name);
void multi_file(SncRecord& r, Globals& g, std::string_view names, std::string_view);
void read_write(SncRecord& r, Globals& g, std::string_view mode, std::string_view);
void working_copies(SncRecord& r, Globals& g, std::string_view, std::string_view);
}  // namespace change

inline constexpr std::array<UpdateEntry, 18> tester_updates = {{
    {"createfile", change::load_file},
    {"usersize", change::load_file},
    {"select_drv_a", change::from_location},
    {"select_drv_b", change::to_location},
    {"iterations", change::samples},
    {"intervals", change::interval},
    {"do_it", change::results_name},
    {"take_note", change::results_name},
    {"config_menu1", change::results_name},
    {"config_menu2", change::clear_comment},
    {"do header", change::run_date},
    {"short_stop", change::samples_taken},
    {"waitloop", change::samples},
    {"save_select", change::saved_as},
    {"cache_mode", change::multi_file},
    {"selrwmode", change::read_write},
    {"memvars", change::working_copies},
    // Retrieve uses it to write the record back and refresh the panel.
    {"config_menu", no_change},
}};

using UpdateWord = KeyWord<tester_updates>;

}  // namespace kr::app
