#include "platform/files/whole_file.h"

#include "platform/files/staged_files.h"

namespace kr::files {

FileStatus write_file_whole(const std::string& path, const std::string& bytes) {
  StagedFiles file;
  const FileStatus s = file.write(path, bytes);
  return s.ok() ? file.commit() : s;
}

}  // namespace kr::files
