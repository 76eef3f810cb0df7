// Retrieve: a saved results set becomes the working results.
#pragma once

#include "core/tester.h"

namespace kr::app {

// Retrieve: a saved results set chosen by name becomes the working results.
void LOAD_SELECT(Tester& t);

}  // namespace kr::app
