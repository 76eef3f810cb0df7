#include "run/timed_copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/records/file_io.h"
#include "platform/records/os_error.h"

namespace kr::app {

namespace {

using records::Fd;
using records::Io;

FileStatus failed(const std::string& path, Io io) {
  return records::os_status(errno, path, io);
}

int open_retrying(const char* path, int flags, mode_t mode = 0) {
  int fd;
  do fd = ::open(path, flags | O_CLOEXEC, mode);
  while (fd < 0 && errno == EINTR);
  return fd;
}

bool write_all(int fd, const uint8_t* p, size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w < 0) return false;
    if (w == 0) {
      errno = ENOSPC;
      return false;
    }
    p += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

// Everything between the two clock readings: open, create, the blocks, the flush to the
// target's storage and the closes.
FileStatus copy_between(const Resolved& src, const Resolved& dst, std::vector<uint8_t>& block) {
  if (!src.status.ok()) return src.status;
  if (!dst.status.ok()) return dst.status;
  Fd in(open_retrying(src.host.c_str(), O_RDONLY));
  if (!in.valid()) return failed(src.host, Io::open);
  struct stat from_st {};
  if (::fstat(in.get(), &from_st) != 0) return failed(src.host, Io::read);
  if (!S_ISREG(from_st.st_mode)) return FileStatus::of(err::access_denied);
  if (!dst.null_device) {
    // Decided before the target is opened, so that no spelling of the source truncates it.
    struct stat to_st {};
    if (::stat(dst.host.c_str(), &to_st) == 0 && to_st.st_dev == from_st.st_dev &&
        to_st.st_ino == from_st.st_ino)
      return FileStatus::success();
  }
  Fd out(open_retrying(dst.host.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666));
  if (!out.valid()) return failed(dst.host, Io::create);
  while (true) {
    ssize_t n = ::read(in.get(), block.data(), block.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return failed(src.host, Io::read);
    if (n == 0) break;
    if (!write_all(out.get(), block.data(), static_cast<size_t>(n)))
      return failed(dst.host, Io::write);
  }
  // A write counts once it has reached the target's storage, not the local cache.
  if (!dst.null_device && ::fdatasync(out.get()) != 0) return failed(dst.host, Io::write);
  // Network file systems report some write failures only when the file is closed.
  if (::close(out.release()) != 0) return failed(dst.host, Io::write);
  return FileStatus::success();
}

}  // namespace

double leg_seconds(const Leg& leg) {
  return leg.duration_ns == 0 ? 0.04 : static_cast<double>(leg.duration_ns) / 1e9;
}

double leg_etr(const Leg& leg, int64_t size) {
  if (!leg.status.ok()) return 0;
  return static_cast<double>(size) / 1024.0 / leg_seconds(leg);
}

void drop_cached_pages(const std::string& host_path) {
  Fd fd(open_retrying(host_path.c_str(), O_RDONLY));
  if (!fd.valid()) return;
  // Dirty pages cannot be dropped; written back first, they can.
  ::fdatasync(fd.get());
  ::posix_fadvise(fd.get(), 0, 0, POSIX_FADV_DONTNEED);
}

Leg TimedCopier::copy(std::string_view from, std::string_view to) {
  const Resolved src = dos_.resolve(from, PathUse::existing);
  const Resolved dst = dos_.resolve(to, PathUse::create);
  std::vector<uint8_t> block(copy_block);
  if (src.status.ok() && !src.null_device) drop_cached_pages(src.host);

  Leg leg;
  leg.start = clock_.clock_value();
  const int64_t t0 = clock_.monotonic_ns();
  leg.status = copy_between(src, dst, block);
  leg.duration_ns = clock_.monotonic_ns() - t0;
  leg.finish = clock_.clock_value();
  return leg;
}

}  // namespace kr::app
