// krload's top: its main procedure, its Run, and the restart loop around them.
#pragma once

#include "core/tester.h"

namespace kr::app::krload {

// Start-up with an empty setup and the main menu loop; returns when the user leaves
// through Exit.
void KRLOAD(Tester& t);
// Run: prepares and starts a text run (there is no Text/Graph choice).
void DO_WHAT(Tester& t);

// Runs KRLOAD again from its first step after every restart, until it returns.
void run_krload(Tester& t);

}  // namespace kr::app::krload
