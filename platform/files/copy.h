// Copying one file's bytes into another: the block size, the test of "the same file", the
// two ends opened with their DOS errors, and the one copy loop. The loop copies from
// descriptor to descriptor and leaves the target open, so a caller that times the copy
// can flush it to its storage and close it inside the timed part.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/files/fd.h"
#include "platform/files/file_status.h"

namespace kr::files {

// Copies read and write in blocks of this many bytes, and so do other large writes.
constexpr size_t copy_block = 30'000;

// Whether path names the file open at fd, by device and inode: a hard link, a symbolic link
// or "dir/../name" is the file itself. A path that does not exist is not.
bool is_same_file(int fd, const std::string& path);

struct CopySource {
  FileStatus status;
  std::string path;
  Fd fd;
  bool regular = false;  // a plain file, not a device or a pipe
};
// Opens the source for reading; anything but a plain file is refused (5), without waiting
// on a FIFO or a device.
CopySource open_source(const std::string& path);

struct CopyTarget {
  FileStatus status;
  std::string path;
  Fd fd;
  bool itself = false;  // the target is the source: not opened, nothing to copy
};
// Opens the target (a plain file or the null device; anything else is refused with 5,
// without waiting on it) for writing and empties a file, unless it is the
// source itself. That is decided before the target is opened, so that no spelling of the
// source truncates it, and once more on the opened target against a swap meanwhile.
CopyTarget open_target(const CopySource& from, const std::string& path);

// Copies what is left of the source into the target, block by block, to the source's end.
// The target stays open; a failed copy leaves what was written.
FileStatus copy_blocks(const CopySource& from, const CopyTarget& to);
// The same in blocks of block.size() bytes, read into block, adding each block written to
// *moved when given.
FileStatus copy_blocks(const CopySource& from, const CopyTarget& to, std::span<uint8_t> block,
                       std::atomic<int64_t>* moved = nullptr);
// Closes the target; an error the close reports is a write error.
FileStatus close_target(CopyTarget& to);

// A file the user named, opened to be replaced: as a copy's target, only a plain file or
// the null device, and never waited on.
FileStatus open_for_writing(Fd& fd, const std::string& path);

// The whole plain copy: replaces `to` by the bytes of `from`; onto itself it does nothing.
FileStatus copy_file(const std::string& from, const std::string& to);

}  // namespace kr::files
