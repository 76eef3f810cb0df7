// The File pull-down: Retrieve, Save As, Comment and Export.
#pragma once

#include "core/tester.h"

namespace kr::app {

// File on the main menu: the pull-down of Retrieve, Save As, Comment and Export.
void FILE_PROC(Tester& t);
// Retrieve: a saved results set chosen by name becomes the working results.
void LOAD_SELECT(Tester& t);
// Comment: the editor of the 200-character comment kept with the results.
void TAKE_NOTE(Tester& t);

}  // namespace kr::app
