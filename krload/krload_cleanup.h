// What krload leaves behind, and how it goes: the load file in its directory on every way
// out, the load file's copy at the From location while a run is prepared, and at start-up
// whatever the krload.dat of a krload killed in this directory names.
#pragma once

#include "core/tester.h"
#include "platform/system/exit_list.h"

namespace kr::app::krload {

// While held, every way out of the program (its end, the stop box's Esc, SIGTERM, SIGHUP,
// a restart) removes the load file the setup names in krload's directory.
ExitGuard guard_load_file(Tester& t);

// The run's preparation, with the copy it makes at the From location taken back by any
// way out until the run itself holds it (an error screen after the copy waits for a key).
bool prepare_krload_run(Tester& t);

// At start-up, with the directory's lock held and before krload.dat is made afresh:
// removes the load file and its copies at the From and To locations that the krload.dat
// found there names, as a krload killed in the middle of a run leaves them. Only krload's
// own file is read (a plain file of this user, krload's record), and only krload's own
// files go: a load file's name of "}@" and six digits from one of the sizes krload makes,
// a plain file of this user, of exactly that size and wholly of the load file's bytes,
// checked and removed through its directory opened once. A location that does not answer
// holds the start up for a few seconds at most.
void clear_last_run(Tester& t);

}  // namespace kr::app::krload
