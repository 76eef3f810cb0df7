/*
 * Turns an errno into a DOS error number, using the operation and the path to settle the cases
 * where errno alone is ambiguous. os_status wraps the number from dos_code, which picks the two
 * context-dependent values and leaves the rest to the table in dos_number.
 */
#include "platform/records/os_error.h"

#include <sys/stat.h>

#include <cerrno>

namespace kr::records {
namespace {

bool parent_is_directory(const std::string& path) {
  size_t slash = path.find_last_of('/');
  // "d/a.dat" gives "d", "/a.dat" gives "/" and a bare "a.dat" gives the current directory.
  std::string dir = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
  struct stat st {};
  return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

int dos_number(int errnum, int missing, int other) {
  switch (errnum) {
    case 0:
      return err::ok;
    case ENOENT:
      return missing;
    case ENOTDIR:
    case ELOOP:
      return err::path_not_found;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EBADF:
    case EROFS:
      return err::access_denied;
    case EMFILE:
    case ENFILE:
      return err::too_many_open;
    case ENAMETOOLONG:
      return err::path_too_long;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return err::disk_full;
    default:
      return other;
  }
}

int dos_code(int errnum, const std::string& path, Io io) {
  const bool opening = io == Io::open;
  // ENOENT counts as a missing file only when opening in a directory that exists. For the other
  // operations it is a missing path.
  const int missing =
      opening && parent_is_directory(path) ? err::file_not_found : err::path_not_found;
  return dos_number(errnum, missing,
                    opening || io == Io::read ? err::read_fault : err::write_fault);
}

FileStatus os_status(int errnum, const std::string& path, Io io) {
  return FileStatus::of(dos_code(errnum, path, io));
}

}  // namespace kr::records
