// A file written whole or not at all: into a new file beside it, then renamed over it.
#pragma once

#include <string>

#include "platform/files/file_status.h"

namespace kr::files {

// Writes bytes as the file at path; a failed write leaves the old file or none. The names
// it takes and the permissions it gives are the staged writer's (staged_files.h). The DOS
// error code and text of a failure.
FileStatus write_file_whole(const std::string& path, const std::string& bytes);

}  // namespace kr::files
