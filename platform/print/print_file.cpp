/*
 * Writes print output to a file as one whole, first turning away an existing target that is not a
 * regular file.
 */
#include <sys/stat.h>

#include "platform/files/whole_file.h"
#include "platform/print/deliver.h"

namespace kr::print {

FileStatus write_print_file(const std::string& host_path, const std::string& bytes) {
  struct stat st {};
  if (::stat(host_path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
    return {err::access_denied, "Not A Plain File"};
  return files::write_file_whole(host_path, bytes);
}

}  // namespace kr::print
