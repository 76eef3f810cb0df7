// The directory lock: flock on a lock file, held through its open file description, so a
// second program (or a second open of the same file) is refused until the first lets go.
// flock holds only among the programs that see the file through one mount; a file server's
// other clients (another mount of the same share, another machine) are kept out by an owner
// file beside the lock, made with O_EXCL, that names the holder's host and process. One
// left by a process of this host that is no longer running is taken over.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <string>

#include "platform/files/dos_error.h"
#include "platform/files/fd.h"
#include "platform/files/whole_io.h"
#include "platform/records/record_file.h"

namespace kr {

namespace {

std::string this_host() {
  std::array<char, 256> name{};
  if (::gethostname(name.data(), name.size() - 1) != 0) return "localhost";
  return name.data();
}

// "HOST PID\n": who holds the lock.
std::string owner_line() {
  return this_host() + " " + std::to_string(::getpid()) + "\n";
}

std::string read_owner(const std::string& path) {
  const files::Fd fd = files::open_fd(path, O_RDONLY | O_NONBLOCK | O_NOFOLLOW);
  if (!fd.valid()) return {};
  std::string text(300, '\0');
  const ssize_t n = files::read_full(fd.get(), text.data(), text.size());
  text.resize(n > 0 ? static_cast<size_t>(n) : 0);
  return text;
}

// An owner file written by a process of this host that has ended. One of another host, or
// one that cannot be read whole, may still be held.
bool stale(const std::string& owner) {
  const size_t blank = owner.find(' ');
  if (blank == std::string::npos || owner.back() != '\n') return false;
  if (owner.substr(0, blank) != this_host()) return false;
  const std::string digits = owner.substr(blank + 1, owner.size() - blank - 2);
  if (digits.empty() || digits.size() > 9 ||
      digits.find_first_not_of("0123456789") != std::string::npos)
    return false;
  const pid_t pid = static_cast<pid_t>(std::stol(digits));
  return pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH;
}

// Makes the owner file; err::in_use when another process holds it.
FileStatus claim(const std::string& path) {
  const std::string me = owner_line();
  for (int attempt = 0; attempt < 2; ++attempt) {
    files::Fd fd = files::open_fd(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0644);
    if (fd.valid()) {
      if (!files::write_all(fd.get(), me.data(), me.size()) || fd.close() != 0) {
        const int e = errno;
        ::unlink(path.c_str());
        return files::dos_error(e, files::Op::write, path);
      }
      return FileStatus::success();
    }
    if (errno != EEXIST) return files::dos_error(errno, files::Op::create, path);
    const std::string owner = read_owner(path);
    if (!stale(owner)) return FileStatus::of(err::in_use);
    ::unlink(path.c_str());  // a holder of this host that has ended: taken over
  }
  return FileStatus::of(err::in_use);
}

}  // namespace

std::string DirLock::owner_path(const std::string& lock_path) {
  return lock_path + ".own";
}

DirLock::~DirLock() {
  release();
}

FileStatus DirLock::acquire(const std::string& lock_path) {
  if (fd_ >= 0) return FileStatus::success();
  int fd = ::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
  if (fd < 0) return files::dos_error(errno, files::Op::create, lock_path);
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    int e = errno;
    ::close(fd);
    if (e == EWOULDBLOCK) return FileStatus::of(err::in_use);
    return files::dos_error(e, files::Op::open, lock_path);
  }
  const FileStatus owned = claim(owner_path(lock_path));
  if (!owned.ok()) {
    ::close(fd);
    return owned;
  }
  fd_ = fd;
  owner_ = owner_path(lock_path);
  return FileStatus::success();
}

void DirLock::release() {
  // Only our own owner file goes: a process that took over a lock it found stale keeps its.
  if (!owner_.empty() && read_owner(owner_) == owner_line()) ::unlink(owner_.c_str());
  owner_.clear();
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

}  // namespace kr
