/*
 * Moves bytes between files and buffers, hiding short transfers and interrupted calls from the
 * callers. The positioned functions leave the descriptor's own offset alone, while the copy reads
 * and writes sequentially so that it also works with devices. The low-level functions report
 * failure through errno, which copy_file turns into a DOS status for the path concerned.
 */
#include "platform/records/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/records/os_error.h"

namespace kr::records {

namespace {

constexpr size_t copy_block = 30000;

bool same_file(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// read(2) and write(2) through interruptions; a device or a pipe has no offsets.
ssize_t read_some(int fd, uint8_t* p, size_t n) {
  ssize_t r;
  do r = ::read(fd, p, n);
  while (r < 0 && errno == EINTR);
  return r;
}

// Loops until all n bytes are written, as a single write may take only part of them. On failure
// some bytes may already be out.
bool write_all(int fd, const uint8_t* p, size_t n) {
  while (n > 0) {
    const ssize_t w = ::write(fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      // A write that returns 0 sets no errno, so one is supplied for the caller to translate.
      if (w == 0) errno = ENOSPC;
      return false;
    }
    p += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

}  // namespace

void Fd::reset() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

ssize_t read_at(int fd, uint8_t* p, size_t n, off_t off) {
  size_t done = 0;
  while (done < n) {
    // If 100 bytes are wanted and 60 arrive, the next turn asks for 40 at off + 60.
    ssize_t r = ::pread(fd, p + done, n - done, off + static_cast<off_t>(done));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return -1;
    // The end of the file is no error: the count so far is returned, possibly 0.
    if (r == 0) break;
    done += static_cast<size_t>(r);
  }
  return static_cast<ssize_t>(done);
}

bool write_at(int fd, const uint8_t* p, size_t n, off_t off) {
  size_t done = 0;
  while (done < n) {
    ssize_t w = ::pwrite(fd, p + done, n - done, off + static_cast<off_t>(done));
    if (w < 0 && errno == EINTR) continue;
    if (w < 0) return false;
    if (w == 0) {
      errno = ENOSPC;
      return false;
    }
    done += static_cast<size_t>(w);
  }
  return true;
}

FileStatus copy_file(const std::string& from, const std::string& to) {
  Fd in(::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
  if (!in.valid()) return os_status(errno, from, Io::open);
  struct stat src {
  }, dst{};
  if (::fstat(in.get(), &src) != 0) return os_status(errno, from, Io::read);
  // Opening a directory for reading succeeds on Linux, so it has to be refused here.
  if (S_ISDIR(src.st_mode)) return FileStatus::of(err::access_denied);
  // Onto itself: decided before the target is opened for writing.
  if (::stat(to.c_str(), &dst) == 0 && same_file(src, dst)) return FileStatus::success();
  // Opened without O_TRUNC and checked again, so a file swapped in meanwhile is not cut.
  Fd out(::open(to.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666));
  if (!out.valid()) return os_status(errno, to, Io::create);
  if (::fstat(out.get(), &dst) != 0) return os_status(errno, to, Io::write);
  if (same_file(src, dst)) return FileStatus::success();
  // Only a regular file is cut to nothing, since ftruncate fails on a device. Old content longer
  // than the source would otherwise remain after the copy.
  if (S_ISREG(dst.st_mode) && ::ftruncate(out.get(), 0) != 0)
    return os_status(errno, to, Io::write);

  std::vector<uint8_t> block(copy_block);
  while (true) {
    const ssize_t got = read_some(in.get(), block.data(), block.size());
    if (got < 0) return os_status(errno, from, Io::read);
    if (got == 0) break;
    if (!write_all(out.get(), block.data(), static_cast<size_t>(got)))
      return os_status(errno, to, Io::write);
  }
  // A network file system may report a failed write only here.
  if (::close(out.release()) != 0) return os_status(errno, to, Io::write);
  return FileStatus::success();
}

}  // namespace kr::records
