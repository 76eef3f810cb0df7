// Directory search: the entries of one directory that match a DOS wildcard, with DOS
// attributes, date and time words, taken at the first call and handed out one by one.
#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <ctime>

#include "platform/dos/dos.h"
#include "platform/dos/host_fs.h"
#include "platform/dos/host_names.h"
#include "platform/files/dos_error.h"

namespace kr {

namespace {

struct Pattern {
  std::string_view dir;   // "" for the current directory
  std::string_view name;  // the wildcard
};

Pattern split_pattern(std::string_view pattern) {
  const size_t sep = pattern.find_last_of("\\/");
  if (sep != std::string_view::npos) {
    // Keep the separator when it is the root's ("\*.*", "C:\*.*").
    const bool root = sep == 0 || (sep == 2 && pattern[1] == ':');
    return {pattern.substr(0, root ? sep + 1 : sep), pattern.substr(sep + 1)};
  }
  if (pattern.size() >= 2 && pattern[1] == ':') return {pattern.substr(0, 2), pattern.substr(2)};
  return {{}, pattern};
}

// Local time as DOS stores it; DOS dates start in 1980, so anything older is 0.
void set_time_words(time_t mtime, DirEntry& e) {
  std::tm tm{};
  if (::localtime_r(&mtime, &tm) == nullptr || tm.tm_year + 1900 < 1980) return;
  const int years = tm.tm_year + 1900 - 1980;
  e.date =
      static_cast<uint16_t>((years > 127 ? 127 : years) << 9 | (tm.tm_mon + 1) << 5 | tm.tm_mday);
  e.time = static_cast<uint16_t>(tm.tm_hour << 11 | tm.tm_min << 5 | tm.tm_sec / 2);
}

bool make_entry(const std::string& path, const ShownName& name, DirEntry& e) {
  struct stat st {};
  // A dangling link is still an entry; it shows what the link itself is.
  if (::stat(path.c_str(), &st) != 0 && ::lstat(path.c_str(), &st) != 0) return false;
  e = DirEntry{};
  e.name = name.text;
  e.name_exact = name.exact;
  if (S_ISDIR(st.st_mode)) {
    e.attr |= dosattr::directory;
  } else if (S_ISREG(st.st_mode)) {
    e.attr |= dosattr::archive;
    e.size = static_cast<uint64_t>(st.st_size);
  } else {
    e.attr |= dosattr::system;  // devices, pipes and sockets
  }
  if ((st.st_mode & S_IWUSR) == 0) e.attr |= dosattr::read_only;
  if (e.name.front() == '.' && e.name != "." && e.name != "..") e.attr |= dosattr::hidden;
  set_time_words(st.st_mtime, e);
  return true;
}

}  // namespace

FileStatus Dos::find_first(std::string_view pattern, DirEntry& out) {
  found_.clear();
  found_next_ = 0;
  while (!pattern.empty() && pattern.back() == ' ') pattern.remove_suffix(1);
  const Pattern p = split_pattern(pattern);
  const dos_detail::Resolution dir = dos_detail::resolve_path(*this, p.dir, PathUse::directory);
  if (!dir.status.ok()) return dir.status;
  if (dir.null_device) return FileStatus::of(err::path_not_found);

  DIR* d = ::opendir(dir.host.c_str());
  if (d == nullptr) return files::dos_error(errno, files::Op::enter, dir.host);
  // A DOS subdirectory starts with "." and ".."; a drive's root has neither.
  if (!dir.at_root) {
    for (const char* dots : {".", ".."}) {
      DirEntry e;
      if (wildcard_match(p.name, dots) &&
          make_entry(dos_detail::join(dir.host, dots), shown_name(dots), e))
        found_.push_back(std::move(e));
    }
  }
  while (const dirent* de = ::readdir(d)) {
    const std::string name = de->d_name;
    if (name == "." || name == "..") continue;
    // Matched as the user sees it: "?" is one character, é among them.
    const ShownName shown = shown_name(name);
    if (!wildcard_match(p.name, shown.text)) continue;
    DirEntry e;
    if (make_entry(dos_detail::join(dir.host, name), shown, e)) found_.push_back(std::move(e));
  }
  ::closedir(d);
  return find_next(out);
}

FileStatus Dos::find_next(DirEntry& out) {
  if (found_next_ >= found_.size()) return FileStatus::of(err::no_more_files);
  out = found_[found_next_++];
  return FileStatus::success();
}

}  // namespace kr
