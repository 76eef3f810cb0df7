// Whole-file copy, delete and the open test: the plain (untimed) file services.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/dos/host_fs.h"

namespace kr {

namespace {

// The copy's block size, as the timed copy uses it.
constexpr size_t block_size = 30000;

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  // Closes now; a target's close can be where a network file system reports a failure.
  int close() {
    const int r = ::close(fd_);
    fd_ = -1;
    return r == 0 ? 0 : errno;
  }

 private:
  int fd_;
};

bool same_file(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

FileStatus write_failure(int error) {
  if (error == ENOSPC || error == EDQUOT || error == EFBIG) return FileStatus::of(err::disk_full);
  return FileStatus::of(29);  // write fault
}

FileStatus read_failure() {
  return FileStatus::of(30);
}  // read fault

// read(2) that retries when a signal interrupts it; -1 with errno on failure.
ssize_t read_some(int fd, char* buf, size_t n) {
  ssize_t r;
  do r = ::read(fd, buf, n);
  while (r < 0 && errno == EINTR);
  return r;
}

// Writes all n bytes, through short writes and interruptions; 0 or the errno.
int write_all(int fd, const char* buf, size_t n) {
  while (n > 0) {
    const ssize_t w = ::write(fd, buf, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    buf += w;
    n -= static_cast<size_t>(w);
  }
  return 0;
}

// Copies the rest of in to out (out < 0: read only, as into the null device).
FileStatus pump(int in, int out) {
  std::vector<char> buf(block_size);
  while (true) {
    const ssize_t got = read_some(in, buf.data(), buf.size());
    if (got < 0) return read_failure();
    if (got == 0) return FileStatus::success();
    if (out < 0) continue;
    if (const int e = write_all(out, buf.data(), static_cast<size_t>(got)); e != 0)
      return write_failure(e);
  }
}

}  // namespace

FileStatus Dos::copy_file(std::string_view from, std::string_view to) const {
  const dos_detail::Resolution src = dos_detail::resolve_path(*this, from, PathUse::existing);
  if (!src.status.ok()) return src.status;
  Fd in(::open(src.host.c_str(), O_RDONLY | O_CLOEXEC));
  if (!in.valid()) return dos_detail::status_of_errno(errno, err::file_not_found);
  struct stat src_st {};
  if (::fstat(in.get(), &src_st) != 0) return read_failure();
  if (S_ISDIR(src_st.st_mode)) return FileStatus::of(err::access_denied);

  const dos_detail::Resolution dst = dos_detail::resolve_path(*this, to, PathUse::create);
  if (!dst.status.ok()) return dst.status;
  if (dst.null_device) return pump(in.get(), -1);

  // Onto itself (by any spelling): decided before the target is opened for writing.
  struct stat dst_st {};
  if (::stat(dst.host.c_str(), &dst_st) == 0 && same_file(src_st, dst_st))
    return FileStatus::success();
  // Opened without O_TRUNC and checked again, so a file swapped in meanwhile is not cut.
  Fd out(::open(dst.host.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666));
  if (!out.valid()) return dos_detail::status_of_errno(errno, err::path_not_found);
  if (::fstat(out.get(), &dst_st) != 0) return write_failure(errno);
  if (same_file(src_st, dst_st)) return FileStatus::success();
  if (S_ISREG(dst_st.st_mode) && ::ftruncate(out.get(), 0) != 0) return write_failure(errno);

  // A failed copy leaves the partial target for the caller to deal with.
  FileStatus copied = pump(in.get(), out.get());
  const int close_error = out.close();
  if (copied.ok() && close_error != 0) return write_failure(close_error);
  return copied;
}

FileStatus Dos::delete_file(std::string_view dos_path) const {
  // By the exact name: the files deleted are the program's own.
  const dos_detail::Resolution r = dos_detail::resolve_path(*this, dos_path, PathUse::create);
  if (!r.status.ok()) return r.status;
  if (r.null_device) return FileStatus::of(err::access_denied);
  struct stat st {};
  if (::lstat(r.host.c_str(), &st) != 0)
    return dos_detail::status_of_errno(errno, err::file_not_found);
  if (S_ISDIR(st.st_mode)) return FileStatus::of(err::access_denied);
  if (::unlink(r.host.c_str()) != 0) return dos_detail::status_of_errno(errno, err::file_not_found);
  return FileStatus::success();
}

bool Dos::can_open(std::string_view dos_path) const {
  const dos_detail::Resolution r = dos_detail::resolve_path(*this, dos_path, PathUse::existing);
  if (!r.status.ok()) return false;
  if (r.null_device) return true;
  // O_NONBLOCK: a named pipe must not hang the test.
  Fd fd(::open(r.host.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  struct stat st {};
  return fd.valid() && ::fstat(fd.get(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace kr
