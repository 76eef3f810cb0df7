// The lock a program holds on its directory while it runs, so that a second copy of the
// same program cannot share its working files; each program's variant names a lock of its
// own, so different programs can share a directory.
#pragma once

#include "core/tester.h"

namespace kr::app {

// Takes the lock once; while another program holds it, the stop box says so ("Files In
// Use") until the user quits or the lock comes free.
void hold_lock(Tester& t);

}  // namespace kr::app
