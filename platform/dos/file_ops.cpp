// Whole-file copy, delete and the open test: the plain (untimed) file services.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dos/dos.h"
#include "platform/dos/host_fs.h"
#include "platform/files/copy.h"
#include "platform/files/dos_error.h"
#include "platform/files/fd.h"

namespace kr {

FileStatus Dos::copy_file(std::string_view from, std::string_view to) const {
  const dos_detail::Resolution src = dos_detail::resolve_path(*this, from, PathUse::existing);
  if (!src.status.ok()) return src.status;
  const dos_detail::Resolution dst = dos_detail::resolve_path(*this, to, PathUse::create);
  if (!dst.status.ok()) return dst.status;
  // NUL resolves to /dev/null: the source is still read through, as DOS reads it.
  return files::copy_file(src.host, dst.host);
}

FileStatus Dos::delete_file(std::string_view dos_path) const {
  // By the exact name: the files deleted are the program's own.
  const dos_detail::Resolution r = dos_detail::resolve_path(*this, dos_path, PathUse::create);
  if (!r.status.ok()) return r.status;
  if (r.null_device) return FileStatus::of(err::access_denied);
  struct stat st {};
  if (::lstat(r.host.c_str(), &st) != 0) return files::dos_error(errno, files::Op::remove, r.host);
  if (S_ISDIR(st.st_mode)) return FileStatus::of(err::access_denied);
  if (::unlink(r.host.c_str()) != 0) return files::dos_error(errno, files::Op::remove, r.host);
  return FileStatus::success();
}

bool Dos::can_open(std::string_view dos_path) const {
  const dos_detail::Resolution r = dos_detail::resolve_path(*this, dos_path, PathUse::existing);
  if (!r.status.ok()) return false;
  if (r.null_device) return true;
  // O_NONBLOCK: a named pipe must not hang the test.
  const files::Fd fd = files::open_fd(r.host, O_RDONLY | O_NONBLOCK);
  struct stat st {};
  return fd.valid() && ::fstat(fd.get(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace kr
