// The clean-up on Exit and after an abandoned run: the load file, the unsaved results and
// the setup.
#pragma once

#include "core/tester.h"

namespace kr::app {

// Deletes the load file, offers to save unsaved results (only Y or N ends the question),
// empties the results file and resets the configuration to its defaults; for a program
// that keeps neither results nor its setup, only the load file goes.
void CLEAN_LOC(Tester& t);

}  // namespace kr::app
