// Looking after the tester's working files at start-up: an empty file holds nothing to
// keep, and a damaged one is set aside under a name of its own so that no earlier copy is
// ever replaced.
#pragma once

#include <string>

#include "platform/files/file_status.h"
#include "platform/records/record_file.h"

namespace kr::app {

// Whether a host path names a plain file with no bytes in it.
bool is_empty_file(const std::string& path);

// The name after the last '/' of a host path.
std::string host_file_name(const std::string& path);

// Where set_aside() put a record file: the data file's new name (no directory), or why
// nothing was moved.
struct SetAside {
  FileStatus status;
  std::string name;
};

// Moves a closed record file's data file and memo file to the first pair of names free in
// their directory: "krconfig.bad" and "krconfig.bad.mem" for "krconfig.dat", then
// "krconfig.bad.1" and "krconfig.bad.1.mem", and so on. Either both files move or neither.
SetAside set_aside(const RecordFile& f);

}  // namespace kr::app
