// Save As: the working results, their key file, header and comment copied whole under a
// name the user gives.
#pragma once

#include <string_view>

#include "core/tester.h"

namespace kr::app {

// File, Save As (and Y to the save question): the window of the set's name.
void SAVE_SELECT(Tester& t);

// Save As without its window, for a run nobody watches: the working set saved under the
// name as typed (the extension rule applied, a set of that name replaced). The name is
// checked first as set_name_status() checks it.
FileStatus save_set(Tester& t, std::string_view name);
// Whether Save As would take the name and could create the set's files there: its status
// says why not (a name without a base, too long, a drive or directory that is not there).
FileStatus set_name_status(Tester& t, std::string_view name);

}  // namespace kr::app
