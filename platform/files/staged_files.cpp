#include "platform/files/staged_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/files/copy.h"
#include "platform/files/dos_error.h"

namespace kr::files {

namespace {

// The real file a name stands for: a symbolic link's target is what the name replaced.
std::string real_target(const std::string& path) {
  char* r = ::realpath(path.c_str(), nullptr);
  if (r == nullptr) return path;
  std::string out(r);
  std::free(r);
  return out;
}

// A new file beside target, hidden and named after it, so that one a crash left behind
// says what it was.
Fd new_beside(const std::string& target, std::string& temp) {
  const size_t slash = target.rfind('/');
  const std::string dir = slash == std::string::npos ? "" : target.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp = dir + "." + name + ".kr" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
    // The mode a new file gets (under the umask), as a file written in place would.
    Fd fd = open_fd(temp, O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (fd.valid() || errno != EEXIST) return fd;
  }
  return Fd();
}

}  // namespace

FileStatus StagedFiles::copy(const std::string& from, const std::string& to) {
  const std::string target = real_target(to);
  struct stat st {};
  const bool replaces = ::stat(target.c_str(), &st) == 0;
  if (replaces && !S_ISREG(st.st_mode)) return FileStatus::of(err::access_denied);
  const CopySource in = open_source(from);
  if (!in.status.ok()) return in.status;
  std::string temp;
  CopyTarget out;
  out.fd = new_beside(target, temp);
  out.path = to;
  if (!out.fd.valid()) return dos_error(errno, Op::create, to);
  staged_.push_back({temp, target});
  FileStatus s = copy_blocks(in, out);
  // A file put in place keeps the mode of the one it replaces.
  if (s.ok() && replaces && ::fchmod(out.fd.get(), st.st_mode & 07777) != 0)
    s = dos_error(errno, Op::write, to);
  if (s.ok() && ::fsync(out.fd.get()) != 0) s = dos_error(errno, Op::write, to);
  if (s.ok()) s = close_target(out);
  return s;
}

FileStatus StagedFiles::commit() {
  FileStatus s = FileStatus::success();
  size_t renamed = 0;
  for (; renamed < staged_.size(); ++renamed) {
    const Staged& f = staged_[renamed];
    if (std::rename(f.temp.c_str(), f.target.c_str()) != 0) {
      s = dos_error(errno, Op::write, f.target);
      break;
    }
  }
  // What could not be put in place goes.
  staged_.erase(staged_.begin(), staged_.begin() + static_cast<ptrdiff_t>(renamed));
  discard();
  return s;
}

void StagedFiles::discard() {
  for (const Staged& f : staged_) ::unlink(f.temp.c_str());
  staged_.clear();
}

}  // namespace kr::files
