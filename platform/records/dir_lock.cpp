// The directory lock: flock on a lock file, held through its open file description, so a
// second program (or a second open of the same file) is refused until the first lets go.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files/dos_error.h"
#include "platform/records/record_file.h"

namespace kr {

DirLock::~DirLock() {
  release();
}

FileStatus DirLock::acquire(const std::string& lock_path) {
  if (fd_ >= 0) return FileStatus::success();
  int fd = ::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
  if (fd < 0) return files::dos_error(errno, files::Op::create, lock_path);
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    int e = errno;
    ::close(fd);
    if (e == EWOULDBLOCK) return FileStatus::of(err::in_use);
    return files::dos_error(e, files::Op::open, lock_path);
  }
  fd_ = fd;
  return FileStatus::success();
}

void DirLock::release() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

}  // namespace kr
