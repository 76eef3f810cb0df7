// Save As: the working results, their key file, header and comment copied whole under a
// name the user gives.
#pragma once

#include <string_view>

#include "core/tester.h"
#include "platform/files/staged_files.h"

namespace kr::app {

// File, Save As (and Y to the save question): the window of the set's name.
void SAVE_SELECT(Tester& t);

// Save As without its window, for a run nobody watches: the working set saved under the
// name as typed (the extension rule applied). The name is checked first as
// set_name_status() checks it.
FileStatus save_set(Tester& t, std::string_view name);
// Save As's first half: the set named f (its extension fixed) staged in set, its
// configuration saying "saved" under its name, and the working files as they were.
FileStatus stage_set(Tester& t, const std::string& f, files::StagedFiles& set);
// Whether Save As would take the name and could create the set's files there without
// asking: its status says why not (a name without a base, too long, a drive or directory
// that is not there, one of the four names a link, or taken by anything but a whole set
// this program saved).
FileStatus set_name_status(Tester& t, std::string_view name);

}  // namespace kr::app
