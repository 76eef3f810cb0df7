// Leaving a text run before its end: the quit question, and the abandon a yes makes.
#pragma once

#include "core/tester.h"

namespace kr::app {

// The quit question: 1 to quit, 0 to go on.
int EXIT_DO_IT(Tester& t);

// Abandons the run from inside it: records kept, flushed and counted, the tester restarted.
// The run's exit guard removes the copies as the restart leaves DO_IT. Where the variant
// loses the setup on an abandon, the copies and the load file go first and nothing is
// recorded.
[[noreturn]] void SHORT_STOP(Tester& t);

}  // namespace kr::app
