// DOS error numbers for failed host file operations. The number depends on what was being
// done: a missing file is 2 when opening it but 3 when its directory is missing, and an
// error with no number of its own is a refusal (5) for a change, a fault (29, 30) for a
// transfer.
#pragma once

#include <string>

#include "platform/records/file_status.h"

namespace kr::records {

// The one errno to DOS number table. missing: what ENOENT means to the caller; other: the
// number of an errno that has none of its own.
int dos_number(int errnum, int missing, int other);

enum class Io { open, create, read, write };

int dos_code(int errnum, const std::string& path, Io io);
FileStatus os_status(int errnum, const std::string& path, Io io);

}  // namespace kr::records
