#include "platform/files/copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>

#include "platform/files/dos_error.h"
#include "platform/files/whole_io.h"

namespace kr::files {

namespace {

bool same_inode(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool null_device(const struct stat& st) {
  // Linux numbers the null device 1:3, so it is known by device number under whatever name it has.
  return S_ISCHR(st.st_mode) && major(st.st_rdev) == 1 && minor(st.st_rdev) == 3;
}

// Only a plain file (and, to write to, the null device) is copied from or to: opening a
// FIFO or a device could wait for ever for a peer, with no key and no signal answered.
bool usable(const struct stat& st, bool writing) {
  return S_ISREG(st.st_mode) || (writing && null_device(st));
}

// A descriptor opened without waiting, made to block as usual.
FileStatus make_blocking(const Fd& fd, const std::string& path) {
  const int now = ::fcntl(fd.get(), F_GETFL);
  if (now < 0 || ::fcntl(fd.get(), F_SETFL, now & ~O_NONBLOCK) != 0)
    return dos_error(errno, Op::read, path);
  return FileStatus::success();
}

// Opened without waiting, checked, then made to block as usual.
FileStatus open_checked(Fd& fd, const std::string& path, int flags, bool writing) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && !usable(st, writing))
    return FileStatus::of(err::access_denied);
  fd = open_fd(path, flags | O_NONBLOCK, 0666);
  if (!fd.valid()) return dos_error(errno, writing ? Op::create : Op::open, path);
  if (::fstat(fd.get(), &st) != 0) return dos_error(errno, Op::read, path);
  if (!usable(st, writing)) {
    fd.reset();
    return FileStatus::of(err::access_denied);
  }
  return make_blocking(fd, path);
}

}  // namespace

FileStatus open_for_writing(Fd& fd, const std::string& path) {
  return open_checked(fd, path, O_WRONLY | O_CREAT | O_TRUNC, true);
}

bool is_same_file(int fd, const std::string& path) {
  struct stat open {
  }, named{};
  return ::fstat(fd, &open) == 0 && ::stat(path.c_str(), &named) == 0 && same_inode(open, named);
}

CopySource open_source(const std::string& path) {
  CopySource s;
  s.path = path;
  s.status = open_checked(s.fd, path, O_RDONLY, false);
  s.regular = s.status.ok();
  return s;
}

CopyTarget open_target(const CopySource& from, const std::string& path) {
  CopyTarget t;
  t.path = path;
  // Each look at the target is a round trip to a file server: it is named once before the
  // open and looked at once after it (and once more before it is cut).
  struct stat in {
  }, named{}, out{};
  if (::fstat(from.fd.get(), &in) != 0) {
    t.status = dos_error(errno, Op::read, from.path);
    return t;
  }
  const bool exists = ::stat(path.c_str(), &named) == 0;
  if (exists && same_inode(in, named)) {
    t.itself = true;  // not opened: no spelling of the source cuts it
    return t;
  }
  if (exists && !usable(named, true)) {
    t.status = FileStatus::of(err::access_denied);
    return t;
  }
  // Without O_TRUNC: a file swapped in for the source meanwhile is caught below, not cut.
  t.fd = open_fd(path, O_WRONLY | O_CREAT | O_NONBLOCK, 0666);
  if (!t.fd.valid()) {
    t.status = dos_error(errno, Op::create, path);
  } else if (::fstat(t.fd.get(), &out) != 0) {
    t.status = dos_error(errno, Op::write, path);
  } else if (!usable(out, true)) {
    t.fd.reset();
    t.status = FileStatus::of(err::access_denied);
  } else if (same_inode(in, out)) {
    t.fd.reset();
    t.itself = true;
  } else if (S_ISREG(out.st_mode) && out.st_size > 0) {
    // Cut by its name, not through the descriptor: some FUSE clients of SMB shares fail a
    // truncate through an open handle. The name must still be the file opened.
    if (!is_same_file(t.fd.get(), path))
      t.status = FileStatus::of(err::access_denied);
    else if (::truncate(path.c_str(), 0) != 0)
      t.status = dos_error(errno, Op::write, path);
  }
  if (t.status.ok() && t.fd.valid()) t.status = make_blocking(t.fd, path);
  return t;
}

FileStatus copy_blocks(const CopySource& from, const CopyTarget& to) {
  std::array<uint8_t, copy_block> block;
  return copy_blocks(from, to, block);
}

FileStatus copy_blocks(const CopySource& from, const CopyTarget& to, std::span<uint8_t> block,
                       std::atomic<int64_t>* moved) {
  while (true) {
    const ssize_t got = read_full(from.fd.get(), block.data(), block.size());
    if (got < 0) return dos_error(errno, Op::read, from.path);
    if (got == 0) return FileStatus::success();
    if (!write_all(to.fd.get(), block.data(), static_cast<size_t>(got)))
      return dos_error(errno, Op::write, to.path);
    if (moved != nullptr) moved->fetch_add(got);
    if (static_cast<size_t>(got) < block.size()) return FileStatus::success();
  }
}

FileStatus close_target(CopyTarget& to) {
  // A clean close gives 0, which dos_error turns into success.
  return dos_error(to.fd.close(), Op::write, to.path);
}

FileStatus copy_file(const std::string& from, const std::string& to) {
  const CopySource in = open_source(from);
  if (!in.status.ok()) return in.status;
  CopyTarget out = open_target(in, to);
  if (!out.status.ok() || out.itself) return out.status;
  const FileStatus copied = copy_blocks(in, out);
  if (!copied.ok()) return copied;
  return close_target(out);
}

}  // namespace kr::files
