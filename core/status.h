// The prompt line (row 24) set by key word, and the Alt-D information line (row 22).
#pragma once

#include <string>

#include "core/prompt_words.h"
#include "core/tester.h"

namespace kr::app {

// Sets the prompt line from the key word (a word that keeps the previous text shows it
// again), refreshes the information line when it is on, and hides the cursor, as far as
// the program's variant has an information line and hides it.
void STATUS(Tester& t, StatusWord keyword);

// Toggles the information line.
void MEMCHECK(Tester& t);

// The information line's text, centred in 80 columns.
std::string info_line(Tester& t);

}  // namespace kr::app
