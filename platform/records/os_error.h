// DOS error numbers for failed host file operations. The number depends on what was being
// done: a missing file is 2 when opening it but 3 when its directory is missing.
#pragma once

#include <string>

#include "platform/records/file_status.h"

namespace kr::records {

enum class Io { open, create, read, write };

int dos_code(int errnum, const std::string& path, Io io);
FileStatus os_status(int errnum, const std::string& path, Io io);

}  // namespace kr::records
