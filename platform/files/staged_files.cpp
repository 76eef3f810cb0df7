#include "platform/files/staged_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/files/copy.h"
#include "platform/files/dos_error.h"
#include "platform/files/whole_io.h"

namespace kr::files {

namespace {

constexpr const char* aside_word = "was.";

std::string dir_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}
std::string name_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool same_inode(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The file at path by device and inode, without following a link; false when none is.
bool lstat_of(const std::string& path, struct stat& st) {
  return ::lstat(path.c_str(), &st) == 0;
}

// The one rule for a name a file is put in place under: nothing there yet, or a plain
// file (not a link to one). replaced holds what is there.
FileStatus check_target(const std::string& to, bool& replaces, struct stat& replaced) {
  replaces = false;
  if (!lstat_of(to, replaced)) {
    if (errno == ENOENT) return FileStatus::success();
    return dos_error(errno, Op::create, to);
  }
  if (!S_ISREG(replaced.st_mode)) return FileStatus::of(err::access_denied);
  replaces = true;
  return FileStatus::success();
}

// Sets a file aside under another name in its directory: a hard link where the file system
// has them, so the name never stands empty; a rename where it has not.
bool set_aside(const std::string& target, const std::string& aside) {
  if (::link(target.c_str(), aside.c_str()) == 0) return true;
  if (errno != EPERM && errno != ENOTSUP && errno != EOPNOTSUPP && errno != EMLINK &&
      errno != ENOSYS)
    return false;
  return std::rename(target.c_str(), aside.c_str()) == 0;
}

// Puts the file set aside back under its name.
void put_back(const std::string& aside, const std::string& target) {
  struct stat a {
  }, t{};
  if (!lstat_of(aside, a)) return;
  // Still the same file under both names (a link): the name never lost it.
  if (lstat_of(target, t) && same_inode(a, t)) {
    ::unlink(aside.c_str());
    return;
  }
  std::rename(aside.c_str(), target.c_str());
}

}  // namespace

bool is_staged_name(std::string_view name) {
  // ".kr", the process number, "-", a number, ".", the name it stands for.
  if (!name.starts_with(".kr")) return false;
  size_t i = 3;
  const auto digits = [&] {
    const size_t from = i;
    while (i < name.size() && std::isdigit(static_cast<unsigned char>(name[i])) != 0) ++i;
    return i > from;
  };
  if (!digits() || i >= name.size() || name[i++] != '-' || !digits()) return false;
  return i + 1 < name.size() && name[i] == '.';
}

StagedFiles::StagedFiles(std::string journal, std::function<void(size_t)> before_placing)
    : journal_(std::move(journal)), before_placing_(std::move(before_placing)) {}

// A journal line: a kind, the device and inode of the file meant, its path and (for a
// staged or set-aside file) the name it belongs under. Written before the step it notes.
void StagedFiles::note(char kind, const std::string& line, int fd) {
  if (journal_.empty()) return;
  std::ostringstream out;
  out << kind;
  struct stat st {};
  if (fd >= 0 && ::fstat(fd, &st) == 0)
    out << '\t' << st.st_dev << '\t' << st.st_ino;
  else
    out << "\t0\t0";
  out << '\t' << line << '\n';
  const int flags = O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW;
  const int j = ::open(journal_.c_str(), flags, 0644);
  if (j < 0) return;
  const std::string text = out.str();
  (void)write_all(j, text.data(), text.size());
  ::close(j);
}

FileStatus StagedFiles::stage(const std::string& to, Staged& out, int& fd) {
  struct stat replaced {};
  bool replaces = false;
  if (const FileStatus s = check_target(to, replaces, replaced); !s.ok()) return s;
  const std::string dir = dir_of(to), name = name_of(to);
  Fd made;
  // The first file picks the set's tag; the others take the same, so a set's companions
  // stay companions under their hidden names.
  for (int attempt = 0; attempt < 100 && !made.valid(); ++attempt) {
    const std::string tag =
        tag_.empty() ? ".kr" + std::to_string(::getpid()) + "-" + std::to_string(attempt) + "."
                     : tag_;
    out.temp = dir + tag + name;
    made = open_fd(out.temp, O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (made.valid()) tag_ = tag;
    if (!made.valid() && (errno != EEXIST || !tag_.empty())) break;
  }
  if (!made.valid()) return dos_error(errno, Op::create, to);
  out.target = to;
  out.aside = dir + tag_ + aside_word + name;
  out.replaces = replaces;
  // A file put in place keeps the permissions of the one it replaces.
  if (replaces && ::fchmod(made.get(), replaced.st_mode & 07777) != 0) {
    const int e = errno;
    ::unlink(out.temp.c_str());
    return dos_error(e, Op::write, to);
  }
  note('S', out.temp + '\t' + out.target, made.get());
  fd = made.release();
  return FileStatus::success();
}

FileStatus StagedFiles::copy(const std::string& from, const std::string& to) {
  const CopySource in = open_source(from);
  if (!in.status.ok()) return in.status;
  Staged f;
  int raw = -1;
  if (FileStatus s = stage(to, f, raw); !s.ok()) return s;
  staged_.push_back(f);
  CopyTarget out;
  out.fd = Fd(raw);
  out.path = to;
  FileStatus s = copy_blocks(in, out);
  if (s.ok() && ::fsync(out.fd.get()) != 0) s = dos_error(errno, Op::write, to);
  if (s.ok()) s = close_target(out);
  return s;
}

FileStatus StagedFiles::write(const std::string& to, std::string_view bytes) {
  Staged f;
  int raw = -1;
  if (FileStatus s = stage(to, f, raw); !s.ok()) return s;
  staged_.push_back(f);
  Fd fd(raw);
  int e = 0;
  if (!write_all(fd.get(), bytes.data(), bytes.size()) || ::fsync(fd.get()) != 0) e = errno;
  if (const int closed = fd.close(); e == 0) e = closed;
  return e == 0 ? FileStatus::success() : dos_error(e, Op::write, to);
}

std::string StagedFiles::staged_for(const std::string& to) const {
  for (const Staged& f : staged_)
    if (f.target == to) return f.temp;
  return {};
}

void StagedFiles::undo(size_t placed, size_t asided) {
  // Backwards: the last file touched first.
  for (size_t i = asided; i-- > 0;) {
    const Staged& f = staged_[i];
    if (f.replaces)
      put_back(f.aside, f.target);
    else if (i < placed)
      ::unlink(f.target.c_str());
  }
}

FileStatus StagedFiles::commit() {
  if (!journal_.empty()) {
    const Fd j = open_fd(journal_, O_RDONLY | O_NOFOLLOW);
    if (j.valid()) (void)::fdatasync(j.get());
  }
  FileStatus s = FileStatus::success();
  size_t placed = 0, asided = 0;
  for (; placed < staged_.size(); ++placed) {
    Staged& f = staged_[placed];
    if (before_placing_) before_placing_(placed);
    // What stands under the name now is what is set aside: the rule holds at this moment.
    struct stat now {};
    bool replaces = false;
    if (s = check_target(f.target, replaces, now); !s.ok()) break;
    f.replaces = replaces;
    if (replaces) {
      const Fd old = open_fd(f.target, O_RDONLY | O_NOFOLLOW | O_NONBLOCK);
      note('A', f.aside + '\t' + f.target, old.get());
      if (!set_aside(f.target, f.aside)) {
        s = dos_error(errno, Op::write, f.target);
        break;
      }
    }
    asided = placed + 1;
    if (std::rename(f.temp.c_str(), f.target.c_str()) != 0) {
      s = dos_error(errno, Op::write, f.target);
      break;
    }
  }
  if (s.ok()) {
    note('C', "", -1);
    for (const Staged& f : staged_)
      if (f.replaces) ::unlink(f.aside.c_str());
    staged_.clear();
  } else {
    undo(placed, asided);
  }
  discard();
  return s;
}

void StagedFiles::discard() {
  for (const Staged& f : staged_) ::unlink(f.temp.c_str());
  staged_.clear();
  tag_.clear();
  if (!journal_.empty()) ::unlink(journal_.c_str());
}

void recover_staged(const std::string& journal) {
  std::ifstream in(journal);
  if (!in) return;
  struct Line {
    char kind;
    dev_t dev;
    ino_t ino;
    std::string path, target;
  };
  std::vector<Line> lines;
  bool committed = false;
  for (std::string text; std::getline(in, text);) {
    std::istringstream fields(text);
    Line l{};
    std::string dev, ino;
    if (!std::getline(fields, dev, '\t') || dev.size() != 1) continue;
    l.kind = dev[0];
    if (l.kind == 'C') committed = true;
    if (!std::getline(fields, dev, '\t') || !std::getline(fields, ino, '\t')) continue;
    std::getline(fields, l.path, '\t');
    std::getline(fields, l.target);
    try {
      l.dev = static_cast<dev_t>(std::stoull(dev));
      l.ino = static_cast<ino_t>(std::stoull(ino));
    } catch (const std::exception&) {
      continue;
    }
    lines.push_back(l);
  }
  // Only a hidden file of this naming that is still the file the journal noted.
  const auto noted = [](const Line& l, const std::string& path) {
    struct stat st {};
    return lstat_of(path, st) && S_ISREG(st.st_mode) && st.st_dev == l.dev && st.st_ino == l.ino;
  };
  // The older files first: set aside and not yet gone, they go back unless the set went in.
  for (const Line& l : lines) {
    if (l.kind != 'A' || !is_staged_name(name_of(l.path)) || !noted(l, l.path)) continue;
    if (committed)
      ::unlink(l.path.c_str());
    else
      put_back(l.path, l.target);
  }
  for (const Line& l : lines) {
    if (l.kind != 'S' || !is_staged_name(name_of(l.path))) continue;
    if (noted(l, l.path)) ::unlink(l.path.c_str());
    // A new file put in place where none stood goes too when its set did not go in whole.
    if (!committed && noted(l, l.target)) ::unlink(l.target.c_str());
  }
  ::unlink(journal.c_str());
}

}  // namespace kr::files
