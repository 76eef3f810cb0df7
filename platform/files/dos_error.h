// The DOS error (number and short text) of a failed host file operation: the one errno
// table. DOS tells some errors apart by what was being done, so the table is read per
// operation: a missing name is 2 for the file itself and 3 for a missing directory, and an
// error with no number of its own is a refusal (5) for a change of the file system, a
// fault (29, 30) for a transfer.
#pragma once

#include <string>

#include "platform/files/file_status.h"

namespace kr::files {

enum class Op {
  open,    // open or look at an existing file: 2 when it is missing, 3 when its directory is
  create,  // create or replace a file: 3 when its directory is missing; else a write fault
  read,    // read an open file: a read fault
  write,   // write, flush or close a file: a write fault
  remove,  // delete a file: 2 or 3 as for open; else denied
  enter,   // enter or list a directory: 3 when it is missing; else denied
};

// The DOS number of errnum in op on path (path is looked at only for a missing name).
int dos_code(int errnum, Op op, const std::string& path);
FileStatus dos_error(int errnum, Op op, const std::string& path);

}  // namespace kr::files
