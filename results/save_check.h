// The question asked before unsaved results would be lost, and the clean-up on Exit.
#pragma once

#include "core/tester.h"

namespace kr::app {

// 1: save (Y), 0: do not save (N), -1: anything else.
int SAVE_CHECK(Tester& t);

// Save As.
void SAVE_SELECT(Tester& t);

// Deletes the load file, offers to save unsaved results (only Y or N ends the question),
// empties the results file and resets the configuration to its defaults; for a program
// that keeps neither results nor its setup, only the load file goes.
void CLEAN_LOC(Tester& t);

// Whether the working results (or their comment) are unsaved; never in a program that
// keeps no results.
bool results_unsaved(const Tester& t);

}  // namespace kr::app
