// The rules that refuse a setup the tester cannot run, with their numbered error screen,
// and the check that prepares them: whether the locations exist.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/tester.h"

namespace kr::app {

// The error code of the setup: 0, or the last rule that holds in the order
// 10, 20, 30, 40, 50, 55, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150. Rule 70 (free
// memory) holds only for a program whose variant checks memory.
int CONF_RULES(Tester& t);

// The four lines the error window shows for a code (empty for an unknown code), as the
// tester words them, and as a program's variant words them.
std::array<std::string_view, 4> rule_lines(int code);
std::array<std::string_view, 4> rule_lines(const Variant& v, int code);

// A code's text on one line for a command line: "50: A drive and path ... mode. Change --to
// or --read-only." (the screen's advice to use the Setup menu replaced by the options).
std::string rule_sentence(const Variant& v, int code);

// Shows the error window of a code and waits for a key; 0 returns at once; a program nobody
// watches tells the rule_sentence instead.
void ERR_SCR(Tester& t, int code);

// Sets path_error: 1 (which = "from") or 2 ("to") when the location's directory does not
// exist; otherwise 0. The current directory is left as it was.
void CHECKPATH(Tester& t, std::string_view path, std::string_view which);

// A rule check as the run preparation makes it: false (after ERR_SCR) when a code holds.
bool rules_pass(Tester& t);

}  // namespace kr::app
