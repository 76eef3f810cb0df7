// What makes one program of the suite differ from another while both run the same
// procedures: plain data, one instance a program, reached through the program state
// (Tester::variant). A procedure that behaves differently asks its variant a question of
// substance (does the run keep results? how are load files named?), never which program
// it serves. The tester's variant is here; each other program keeps its own in its top.
#pragma once

#include <cstdint>
#include <span>

#include "core/prompt_words.h"
#include "core/update_words.h"
#include "platform/screen/screen.h"

namespace kr::app {

// The items a Setup pull-down may offer, in the order they are listed.
enum class SetupItem : uint8_t {
  from,
  to,
  size,
  samples,
  frequency,
  read_write,
  direction,
  multi_file,
  schedule,
  threshold,
  block_size
};

// What a run does with its samples: writes them to the results file, or only counts them.
enum class RunLog : uint8_t { results_file, count };

// How a new load file is named: by its size ("}@1kb.llf"), or afresh with random digits.
enum class LoadNames : uint8_t { by_size, random };

// One line of a rule's error text that a program words differently (line from 1).
struct RuleLine {
  int code;
  int line;
  const char* text;
};

struct Variant {
  // Working files: the configuration's file, how much of the record it keeps, whether it is
  // kept from one start to the next, and the lock held on the directory.
  const char* config_file;
  uint32_t config_length;   // the record's first fields, up to this many bytes
  uint32_t comment_length;  // 0: no comment memo
  bool keeps_setup;         // false: every start begins with the defaults
  const char* lock_file;
  const char* files_name;  // how the open error names the working files

  // The main menu box, which pull-downs join.
  Rect menu_box;

  // The prompt line: whether it refreshes the Alt-D information line, and hides the cursor.
  bool info_line;
  bool prompt_hides_cursor;

  // The Current Setup Parameters panel.
  int32_t size_unit;         // the Transfer Size is shown in units of this many bytes
  bool threshold_row;        // the Threshold row is shown
  bool name_and_date;        // the File Name and Run Date block is shown
  const char* read_only_to;  // the To location the Read Only echo shows

  // Setup and its pickers.
  int setup_row;  // top row of the Setup pull-down
  std::span<const SetupItem> setup_items;
  bool other_size;               // the Transfer Size list ends with "-Other-"
  StatusWord multi_file_prompt;  // the prompt the Multi-File picker leaves
  int32_t max_samples;           // the largest number of samples a run takes

  // The configuration update's key words.
  std::span<const UpdateEntry> updates;

  // The rules: the free-memory rule (code 70) and texts worded differently.
  bool memory_rule;
  std::span<const RuleLine> rule_lines;

  // Load files.
  LoadNames load_names;
  bool checks_free_space;  // for the load file and at both locations before a run

  // The text run.
  StatusWord verify_prompt;  // while the run preparation checks the setup
  RunLog run_log;
  const char* copy_failed;   // the stop box of a failed copy; nullptr: the copy's own error
  bool abandon_loses_setup;  // an abandoned run cleans up and restarts with the defaults
};

// Whether every word of a program's update table is a word the procedures may use.
consteval bool words_known(std::span<const UpdateEntry> table) {
  for (const UpdateEntry& e : table) {
    bool found = false;
    for (const UpdateEntry& known : tester_updates) found = found || known.word == e.word;
    if (!found) return false;
  }
  return true;
}

// The interactive tester's variant, every Tester's unless it is given one.
const Variant& tester_variant();

}  // namespace kr::app
