#include "platform/files/fd.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/system/exit_request.h"

namespace kr::files {

void Fd::reset() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

int Fd::close() {
  if (fd_ < 0) return 0;
  // Never retried: Linux frees the descriptor even when close(2) fails.
  const int rc = ::close(release());
  return rc == 0 ? 0 : errno;
}

Fd open_fd(const std::string& path, int flags, mode_t mode) {
  int fd;
  do fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY, mode);
  while (fd < 0 && errno == EINTR && !exit_requested());
  return Fd(fd);
}

}  // namespace kr::files
