// The checks and copies before a text run, as Run makes them: the unsaved results, both
// locations and the rules, the load file and its copy at the From location, and the room
// at both locations, each as far as the program's variant has them.
#pragma once

#include "core/tester.h"

namespace kr::app {

// False when one of the checks refused the run (after saying why); a copy of the load file
// already made at the From location is removed again then.
bool prepare_run(Tester& t);

// The code the checks of prepare_run would refuse the setup in SNC with, found without
// changing anything: both locations and the rules, and where the program checks free
// space, the room for a load file of new_size bytes (none when negative) and at both
// locations. 0 when these checks pass.
int setup_refusal(Tester& t, int64_t new_size);

// Removes the copy of the load file that prepare_run made at the From location (none when
// the From location is the current directory): for a run refused after it.
void take_back_load_copy(Tester& t);

}  // namespace kr::app
