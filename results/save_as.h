// Save As: the working results, their key file, header and comment copied whole under a
// name the user gives.
#pragma once

#include "core/tester.h"

namespace kr::app {

// File, Save As (and Y to the save question): the window of the set's name.
void SAVE_SELECT(Tester& t);

}  // namespace kr::app
