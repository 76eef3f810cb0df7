// The question asked before unsaved results would be lost, and the clean-up on Exit.
#pragma once

#include <string_view>

#include "core/tester.h"

namespace kr::app {

// 1: save (Y), 0: do not save (N), -1: anything else.
int SAVE_CHECK(Tester& t);

// Save As.
void SAVE_SELECT(Tester& t);

// Save As without its window, for a run nobody watches: the working set saved under the
// name as typed (the extension rule applied, a set of that name replaced). The name is
// checked first as set_name_status() checks it.
FileStatus save_set(Tester& t, std::string_view name);
// Whether Save As would take the name and could create the set's files there: its status
// says why not (a name without a base, too long, a drive or directory that is not there).
FileStatus set_name_status(Tester& t, std::string_view name);

// Deletes the load file, offers to save unsaved results (only Y or N ends the question),
// empties the results file and resets the configuration to its defaults; for a program
// that keeps neither results nor its setup, only the load file goes.
void CLEAN_LOC(Tester& t);

// Whether the working results (or their comment) are unsaved; never in a program that
// keeps no results.
bool results_unsaved(const Tester& t);

}  // namespace kr::app
