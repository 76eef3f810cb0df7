// What the Setup pickers share: their pop-up windows, the pick-list accept with its ways
// out, and the entry loop that leaves a field only when its text is acceptable.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/prompt_words.h"
#include "core/tester.h"
#include "platform/form/form.h"

namespace kr::app::setup {

// A picker's pop-up: top-left corner and size, shadow included, in the pull-down style.
constexpr form::WindowSpec popup(int row, int col, int rows, int cols) {
  return form::WindowSpec{row, col, rows, cols, attr::pulldown, Frame::double_line, true};
}

// Which keys close a pick list without a change, besides Esc.
enum class ListExits {
  esc_only,         // Left and Right do nothing
  left_right,       // Left and Right close as Esc does (prompt "pull_down")
  left_right_quiet  // Left and Right close and leave the prompt as it is
};

struct PickList {
  int row = 0, col = 0;  // screen place of the first item
  std::vector<std::string> items;
  StatusWord prompt;  // set on opening
  ListExits exits = ListExits::left_right;
};

// Sets the prompt, hides the cursor and runs the list (its window is open already).
// Returns the chosen item from 1, or 0 when the list closed without a choice; the
// prompt is then set as its exits say.
int pick(Tester& t, const PickList& list);

// Called when the user leaves field n (from 1) with its text: stores it and returns true,
// or returns false to keep the field open (after showing any message of its own).
using LeaveField = std::function<bool(int n, const std::string& text)>;

// Edits the fields in turn: Enter, Tab and Down move on, Up and BackTab move back. A field
// is left only when leave() takes its text; a refused text beeps and stays. Returns true
// when the user moved on past the last field, false on Esc (the active field's edit is
// dropped; fields left before keep what leave() stored).
bool edit_fields(Tester& t, std::vector<form::Entry>& fields, const LeaveField& leave);

// Entry specs of the pickers, in the window colour.
form::EntrySpec number_entry(int row, int col, int width);
form::EntrySpec text_entry(int row, int col, int width);
form::EntrySpec time_entry(int row, int col);
form::EntrySpec date_entry(int row, int col);

}  // namespace kr::app::setup
