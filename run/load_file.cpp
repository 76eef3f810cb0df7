/*
 * Builds the load file that a run copies and removes the one before it. CREATEFILE keeps a fixed
 * order: the old file goes first so that its room counts as free, then the room is measured, the
 * rules decide, and only then is anything written. The content is whole 256-byte blocks of a
 * repeated word with '@' filling the remainder, so 1,000 bytes are 768 of the word and 232 of '@'.
 * The configuration is updated only once the file is complete.
 */
#include "run/load_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "config/rules.h"
#include "core/status.h"
#include "core/updconfig.h"

namespace kr::app {

namespace {

constexpr std::string_view load_word = "KORVALEN";
constexpr int64_t block_size = 256;
constexpr int64_t space_margin = 256'000;
// Blocks written per call: 1 MB, so even the largest loads take a handful of writes.
constexpr int64_t blocks_per_write = 4096;

// The DOS number a failed create, write or close stands for.
FileStatus status_of(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return FileStatus::of(err::disk_full);
    case ENOENT:
    case ENOTDIR:
      return FileStatus::of(err::path_not_found);
    case ENAMETOOLONG:
      return FileStatus::of(err::path_too_long);
    case EMFILE:
    case ENFILE:
      return FileStatus::of(err::too_many_open);
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
      return FileStatus::of(err::access_denied);
    default:
      return FileStatus::of(29);  // write fault
  }
}

bool write_all(int fd, const std::string& bytes, int64_t n) {
  const char* p = bytes.data();
  size_t left = static_cast<size_t>(n);
  // A write may take only part of the bytes, so the rest is offered again. One that takes none
  // sets no errno, so a reason is supplied for the caller.
  while (left > 0) {
    ssize_t w = ::write(fd, p, left);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      if (w == 0) errno = ENOSPC;
      return false;
    }
    p += w;
    left -= static_cast<size_t>(w);
  }
  return true;
}

// Writes the load file by its exact name in the current directory; a failure leaves no
// file behind.
FileStatus write_load_file(std::string_view name, int64_t size) {
  const std::string path(name);
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  // Returns before the unlink below, so an existing file that could not be opened is not removed.
  if (fd < 0) return status_of(errno);
  const int64_t chunk = block_size * blocks_per_write;
  // One buffer serves all the full blocks. The pattern runs on unbroken between writes because a
  // full chunk, 1,048,576 bytes, is a multiple of the word's 8 letters.
  const std::string buffer = load_file_bytes(std::min(size - size % block_size, chunk));
  bool ok = true;
  for (int64_t left = size - size % block_size; ok && left > 0; left -= chunk)
    ok = write_all(fd, buffer, std::min(left, chunk));
  if (ok)
    ok = write_all(fd, std::string(static_cast<size_t>(size % block_size), '@'), size % block_size);
  // Kept now because close and unlink may overwrite errno. A failure that only close reports also
  // counts as a failed write.
  int error = ok ? 0 : errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (ok) return FileStatus::success();
  ::unlink(path.c_str());
  return status_of(error);
}

std::string in_current_dir(Tester& t, std::string_view name) {
  std::string dir = t.p.dos.current();
  if (dir.empty() || dir.back() != '\\') dir += '\\';
  return dir + std::string(name);
}

}  // namespace

bool is_load_file_name(std::string_view name) {
  name = clip(name);
  // Refusing separators and colons keeps the unlink in delete_load_file to the current directory.
  return name.size() >= 2 && name.substr(0, 2) == "}@" &&
         name.find_first_of("\\/:") == std::string_view::npos;
}

std::string load_file_bytes(int64_t size) {
  if (size <= 0) return {};
  std::string bytes(static_cast<size_t>(size), '@');
  const int64_t body = size - size % block_size;
  for (int64_t i = 0; i < body; ++i)
    bytes[static_cast<size_t>(i)] = load_word[static_cast<size_t>(i) % load_word.size()];
  return bytes;
}

void delete_load_file(std::string_view name) {
  if (is_load_file_name(name)) ::unlink(std::string(clip(name)).c_str());
}

bool work_space_short(std::optional<uint64_t> free_bytes, int64_t size) {
  if (!free_bytes) return true;
  // A negative size would turn huge in the unsigned cast. The sum must be exceeded: 1,000,000
  // bytes need at least 1,256,001 free.
  if (size < 0) size = 0;
  return *free_bytes <= static_cast<uint64_t>(size) + space_margin;
}

void CREATEFILE(Tester& t, int64_t size, std::string_view name) {
  t.g.work_short = 0;
  // Only the program's own load file goes: "none", or a name that is not one of ours,
  // may be a user's file.
  std::string_view previous = t.SNC.FS_NAME.clipped();
  t.g.work_file_name = in_current_dir(t, previous);
  delete_load_file(previous);

  if (work_space_short(t.p.dos.free_space_of(t.p.dos.current()), size)) t.g.work_short = 1;
  if (CONF_RULES(t) == 90) {
    STATUS(t, "pull_down");
    return;
  }

  STATUS(t, "createfile");
  t.p.con.refresh();
  FileStatus s = write_load_file(clip(name), size < 0 ? 0 : size);
  if (!s.ok()) {
    t.p.con.stop_box(s.text);
    return;
  }
  UPDCONFIG(t, "createfile", size, clip(name));
}

}  // namespace kr::app
