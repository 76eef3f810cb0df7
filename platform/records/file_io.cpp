#include "platform/records/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/records/os_error.h"

namespace kr::records {

void Fd::reset() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

ssize_t read_at(int fd, uint8_t* p, size_t n, off_t off) {
  size_t done = 0;
  while (done < n) {
    ssize_t r = ::pread(fd, p + done, n - done, off + static_cast<off_t>(done));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return -1;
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

off_t file_length(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return -1;
  return st.st_size;
}

FileStatus copy_file(const std::string& from, const std::string& to) {
  Fd in(::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
  if (!in.valid()) return os_status(errno, from, Io::open);
  struct stat src {
  }, dst{};
  if (::fstat(in.get(), &src) != 0) return os_status(errno, from, Io::read);
  if (::stat(to.c_str(), &dst) == 0 && dst.st_dev == src.st_dev && dst.st_ino == src.st_ino)
    return FileStatus::success();
  Fd out(::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666));
  if (!out.valid()) return os_status(errno, to, Io::create);
  std::vector<uint8_t> block(1 << 20);
  for (off_t off = 0;;) {
    ssize_t r = read_at(in.get(), block.data(), block.size(), off);
    if (r < 0) return os_status(errno, from, Io::read);
    if (r == 0) break;
    if (!write_at(out.get(), block.data(), static_cast<size_t>(r), off))
      return os_status(errno, to, Io::write);
    off += r;
  }
  if (::close(out.release()) != 0) return os_status(errno, to, Io::write);
  return FileStatus::success();
}

}  // namespace kr::records
