// The prompt line (row 24) set by key word, and the Alt-D information line (row 22).
#pragma once

#include <string>
#include <string_view>

#include "core/tester.h"

namespace kr::app {

// The prompt text of a key word; nothing for a word outside the table.
const char* prompt_text(std::string_view keyword);

// Sets the prompt line from the key word (an unknown word shows the previous text again),
// refreshes the information line when it is on, and hides the cursor.
void STATUS(Tester& t, std::string_view keyword);

// Toggles the information line.
void MEMCHECK(Tester& t);

// The information line's text, centred in 80 columns.
std::string info_line(Tester& t);

}  // namespace kr::app
