// The tester's main procedure, its results file opening, and the Run and Display
// pull-downs of the main menu.
#pragma once

#include "core/tester.h"

namespace kr::app {

// Start-up and the main menu loop; returns when the user leaves through Exit.
void KRPROG(Tester& t);
// Opens (rebuilding or creating) the results file; holds the lock on the working files.
void G_OPENFILES(Tester& t);
// The Run pull-down: prepares and starts a run.
void DO_WHAT(Tester& t);
// The Display pull-down.
void VIEW_WHAT(Tester& t);

// Runs KRPROG again from its first step after every restart, with the files closed and
// the procedures' kept values set back, until it returns.
void run_tester(Tester& t);

}  // namespace kr::app
