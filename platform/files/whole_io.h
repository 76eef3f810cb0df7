// Whole reads and writes: the one loop of each over short transfers and interruptions, at
// the file position or at an offset.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string_view>

namespace kr::files {

// An offset that means "at the file position" (read(2) and write(2), for devices and pipes).
constexpr off_t at_position = -1;

// Writes all n bytes; false with errno on failure (ENOSPC for a write that stalls).
bool write_all(int fd, const void* p, size_t n, off_t off = at_position);
// Writes all of text at the file position (a terminal, a pipe).
inline bool write_all(int fd, std::string_view text) {
  return write_all(fd, text.data(), text.size());
}
// Reads n bytes, fewer only at the end of the file; the count, or -1 with errno.
ssize_t read_full(int fd, void* p, size_t n, off_t off = at_position);

}  // namespace kr::files
