// Removing what a run leaves at its locations.
#pragma once

#include "core/tester.h"

namespace kr::app {

// Deletes the load file at the From location and the copies the run made at the To
// location. Missing files are not errors; a location that does not answer is left after a
// few seconds.
void CLEAN_NET(Tester& t);

}  // namespace kr::app
