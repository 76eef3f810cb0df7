// The File pull-down: Retrieve, Save As, Comment and Export.
#pragma once

#include "core/tester.h"

namespace kr::app {

void FILE_PROC(Tester& t);
void LOAD_SELECT(Tester& t);
void TAKE_NOTE(Tester& t);

}  // namespace kr::app
