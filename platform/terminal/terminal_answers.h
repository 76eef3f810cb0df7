// What a terminal sent while it was being asked about itself: its answers (device
// attributes, cell size) and any keys typed meanwhile, which must still reach the program.
#pragma once

#include <string>
#include <string_view>

namespace kr {

struct TerminalAnswers {
  std::string device_attributes;  // ESC [ ? ... c, empty when none came
  std::string cell_size;          // ESC [ 6 ; h ; w t, empty when none came
  std::string cursor_position;    // ESC [ row ; col R, empty when none came
  std::string keys;               // everything else, in the order it came
};

// Splits what came in; an answer cut short (the wait ended inside it) is dropped, never
// taken for keys. A key of the same form as the cursor position report (Shift-F3 on some
// terminals) typed in those few milliseconds is taken for it.
TerminalAnswers split_answers(std::string_view bytes);

// Whether the cursor position report has come in whole: it is the last one asked for, so
// the other answers, when the terminal gives them, came before it.
bool answers_complete(std::string_view bytes);

}  // namespace kr
