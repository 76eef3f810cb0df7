// Whole reads and writes at an offset, retried over short transfers and EINTR, and a byte
// copy of one file to another.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/records/file_status.h"

namespace kr::records {

// An owned file descriptor.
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
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  int release() {
    int f = fd_;
    fd_ = -1;
    return f;
  }
  void reset();

 private:
  int fd_ = -1;
};

// Reads up to n bytes at off; fewer only at the end of the file. -1 with errno on failure.
ssize_t read_at(int fd, uint8_t* p, size_t n, off_t off);
// Writes all n bytes at off; false with errno on failure (ENOSPC for a write that stalls).
bool write_at(int fd, const uint8_t* p, size_t n, off_t off);

// Replaces `to` (a file or a device) by a byte copy of the file `from`, read and written in
// 30,000-byte blocks. A copy onto the same file (device and inode, under any name) does
// nothing and never truncates it. A failed copy leaves the partial target behind.
FileStatus copy_file(const std::string& from, const std::string& to);

}  // namespace kr::records
