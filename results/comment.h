// Comment: the text kept with the results.
#pragma once

#include "core/tester.h"

namespace kr::app {

// Comment: the editor of the 200-character comment kept with the results.
void TAKE_NOTE(Tester& t);

}  // namespace kr::app
