// Save As: the working results, their key file, header and comment copied whole under a
// name the user gives.
#pragma once

#include "core/tester.h"

namespace kr::app {

void SAVE_SELECT(Tester& t);

}  // namespace kr::app
