// An owned file descriptor, and open(2) through interruptions.
#pragma once

#include <sys/types.h>

#include <string>

namespace kr::files {

// Owns one descriptor: closes it when it goes, moves but never copies. A file being written
// is closed with close(), which reports what the destructor would have to drop.
class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() { reset(); }
  Fd(Fd&& o) noexcept : fd_(o.release()) {}
  Fd& operator=(Fd&& o) noexcept {
    if (this != &o) {
      reset();
      fd_ = o.release();
    }
    return *this;
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  int release() {
    const int f = fd_;
    fd_ = -1;
    return f;
  }
  // Closes without a report.
  void reset();
  // Closes and returns 0 or the errno of close(2): a network file system may report a failed
  // write only here. Closing nothing is no error.
  int close();

 private:
  int fd_ = -1;
};

// open(2) with O_CLOEXEC and O_NOCTTY, retried when a signal interrupts it; invalid with
// errno set on failure.
Fd open_fd(const std::string& path, int flags, mode_t mode = 0);

}  // namespace kr::files
