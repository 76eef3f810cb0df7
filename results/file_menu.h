// The File pull-down: Retrieve, Save As, Comment and Export.
#pragma once

#include "core/tester.h"

namespace kr::app {

// File on the main menu: the pull-down of Retrieve, Save As, Comment and Export.
void FILE_PROC(Tester& t);

}  // namespace kr::app
