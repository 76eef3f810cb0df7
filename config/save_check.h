// The question asked before unsaved results would be lost, and the way to Save As from it.
#pragma once

#include "core/tester.h"

namespace kr::app {

// 1: save (Y), 0: do not save (N), -1: anything else.
int SAVE_CHECK(Tester& t);

// Whether the working results (or their comment) are unsaved; never in a program that
// keeps no results.
bool results_unsaved(const Tester& t);

// Save As, through the program that keeps results (Tester::save_as); false where there is
// none, so nothing can be saved.
bool save_results(Tester& t);

}  // namespace kr::app
