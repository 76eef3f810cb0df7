#include "platform/files/whole_file.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/files/dos_error.h"
#include "platform/files/fd.h"
#include "platform/files/whole_io.h"

namespace kr::files {

FileStatus write_file_whole(const std::string& path, const std::string& bytes) {
  const size_t slash = path.rfind('/');
  std::string temp =
      (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + ".krtmp-XXXXXX";
  const int raw = mkstemp(temp.data());
  if (raw < 0) return dos_error(errno, Op::create, path);
  Fd fd(raw);
  int err = 0;
  if (!write_all(fd.get(), bytes.data(), bytes.size()) || fsync(fd.get()) != 0) err = errno;
  if (const int e = fd.close(); err == 0) err = e;
  // mkstemp makes the file for its owner alone: a new file is an ordinary one, and a
  // replaced one keeps the permissions it had (a file kept private stays private).
  struct stat old {};
  const mode_t mode =
      ::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode) ? old.st_mode & 0777 : 0644;
  if (err == 0 && chmod(temp.c_str(), mode) != 0) err = errno;
  if (err == 0 && std::rename(temp.c_str(), path.c_str()) != 0) err = errno;
  if (err == 0) return FileStatus::success();
  unlink(temp.c_str());
  return dos_error(err, Op::write, path);
}

}  // namespace kr::files
