#include "platform/files/whole_io.h"

#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "platform/system/exit_request.h"

namespace kr::files {

bool write_all(int fd, const void* p, size_t n, off_t off) {
  const auto* bytes = static_cast<const uint8_t*>(p);
  size_t done = 0;
  while (done < n) {
    const ssize_t w = off == at_position
                          ? ::write(fd, bytes + done, n - done)
                          : ::pwrite(fd, bytes + done, n - done, off + static_cast<off_t>(done));
    if (w < 0 && errno == EINTR && !exit_requested()) continue;
    if (w < 0) return false;
    if (w == 0) {
      // A write that returns 0 sets no errno, and callers read it.
      errno = ENOSPC;
      return false;
    }
    done += static_cast<size_t>(w);
  }
  return true;
}

ssize_t read_full(int fd, void* p, size_t n, off_t off) {
  auto* bytes = static_cast<uint8_t*>(p);
  size_t done = 0;
  while (done < n) {
    const ssize_t r = off == at_position
                          ? ::read(fd, bytes + done, n - done)
                          : ::pread(fd, bytes + done, n - done, off + static_cast<off_t>(done));
    if (r < 0 && errno == EINTR && !exit_requested()) continue;
    // Bytes already read are not reported once an error follows them.
    if (r < 0) return -1;
    if (r == 0) break;
    done += static_cast<size_t>(r);
  }
  return static_cast<ssize_t>(done);
}

}  // namespace kr::files
