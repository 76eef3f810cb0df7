// DOS paths on the host: "N:\a\b", "N:a", "\a", "a\b" and the null device, looked up
// component by component the way DOS users type names, in any case.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>

#include "platform/dos/dos.h"
#include "platform/dos/host_fs.h"
#include "platform/dos/host_names.h"
#include "platform/files/dos_error.h"
#include "platform/text/fixed_string.h"
#include "platform/text/utf8.h"

namespace kr {

namespace {

// DOS paths are at most 255 characters; a longer one is refused rather than cut.
constexpr size_t max_dos_path = 255;

// A DOS path ends at its first NUL, as DOS reads it. The host would cut a longer one there
// anyway, but only after the checks: "..\0x" passed as a name and led above the root.
std::string_view until_nul(std::string_view dos_path) {
  return dos_path.substr(0, dos_path.find('\0'));
}

bool is_separator(char c) {
  return c == '\\' || c == '/';
}

char fold(char c) {
  return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

bool same_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (fold(a[i]) != fold(b[i])) return false;
  return true;
}

bool is_directory(const std::string& host, int& error) {
  struct stat st {};
  if (::stat(host.c_str(), &st) != 0) {
    error = errno;
    return false;
  }
  error = ENOTDIR;
  return S_ISDIR(st.st_mode);
}

// The failure of a directory on the way: everything but "denied" and "too long" reads
// as path not found.
FileStatus path_failure(int error, const std::string& dir) {
  if (error == EACCES || error == ENAMETOOLONG)
    return files::dos_error(error, files::Op::enter, dir);
  return FileStatus::of(err::path_not_found);
}

}  // namespace

bool Dos::is_null_device(std::string_view dos_path) {
  dos_path = until_nul(dos_path);
  if (dos_path.ends_with(':')) dos_path.remove_suffix(1);
  const size_t cut = dos_path.find_last_of("\\/:");
  const std::string_view name = cut == std::string_view::npos ? dos_path : dos_path.substr(cut + 1);
  return same_ignoring_case(name, "NUL");
}

Resolved Dos::resolve(std::string_view dos_path, PathUse use) const {
  dos_detail::Resolution r = dos_detail::resolve_path(*this, dos_path, use);
  return Resolved{std::move(r.status), std::move(r.host), r.null_device};
}

FileStatus Dos::change_dir(std::string_view dos_path) {
  // An empty location names no directory (a blank From or To is not the current one).
  if (clip(dos_path).empty()) return FileStatus::of(err::path_not_found);
  const dos_detail::Resolution r = dos_detail::resolve_path(*this, dos_path, PathUse::directory);
  if (!r.status.ok()) return r.status;
  if (r.null_device) return FileStatus::of(err::path_not_found);
  if (::chdir(r.host.c_str()) != 0) return files::dos_error(errno, files::Op::enter, r.host);
  return FileStatus::success();
}

namespace dos_detail {

Location locate(const Dos& dos, std::string_view dos_path) {
  Location loc;
  dos_path = until_nul(dos_path);
  if (dos_path.size() > max_dos_path) {
    loc.status = FileStatus::of(err::path_too_long);
    return loc;
  }
  std::string_view rest = dos_path;
  const bool has_drive =
      rest.size() >= 2 && std::isalpha(static_cast<unsigned char>(rest[0])) && rest[1] == ':';
  if (has_drive) rest.remove_prefix(2);
  const bool absolute = !rest.empty() && is_separator(rest.front());
  // The working directory is placed only when the path needs it, so that a full path
  // never waits on the other drives' roots (a share that does not answer).
  std::optional<Placement> here;
  if (!has_drive || !absolute) {
    if (const auto cwd = working_dir()) here = place(dos, *cwd);
  }

  char letter = 0;
  if (has_drive) {
    letter = static_cast<char>(std::toupper(static_cast<unsigned char>(dos_path[0])));
  } else if (here) {
    letter = here->letter;
  } else {
    loc.status = FileStatus::of(err::path_not_found);  // the working directory is gone
    return loc;
  }
  const auto root = dos.drive_root(letter);
  if (!root) {
    loc.status = FileStatus::of(err::invalid_drive);
    return loc;
  }
  // A root that does not exist (an unmounted share) is reported by the walk as missing.
  loc.root = real_path(*root).value_or(*root);

  if (!absolute && here && here->letter == letter) loc.parts = here->parts;
  while (!rest.empty()) {
    size_t end = 0;
    while (end < rest.size() && !is_separator(rest[end])) ++end;
    const std::string_view part = rest.substr(0, end);
    rest.remove_prefix(end < rest.size() ? end + 1 : end);
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (!loc.parts.empty()) loc.parts.pop_back();  // never above the drive's root
      continue;
    }
    loc.parts.push_back(names_a_file(part) ? utf8_from_cp437(part) : std::string());
  }
  return loc;
}

Lookup lookup(const std::string& dir, const std::string& name) {
  if (name.empty()) return {ENOENT, {}};  // a shown name that names no file
  struct stat st {};
  if (::lstat(join(dir, name).c_str(), &st) == 0) return {0, name};
  if (errno != ENOENT) return {errno, {}};
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) return {ENOENT, {}};
  Lookup found{ENOENT, {}};
  int matches = 0;
  while (const dirent* e = ::readdir(d)) {
    if (!same_ignoring_case(e->d_name, name)) continue;
    if (++matches == 1) found = {0, e->d_name};
  }
  ::closedir(d);
  if (matches > 1) return {ENOENT, {}};  // ambiguous: only the exact name would do
  return found;
}

Resolution resolve_path(const Dos& dos, std::string_view dos_path, PathUse use) {
  Resolution r;
  if (Dos::is_null_device(dos_path)) {
    r.host = "/dev/null";
    r.null_device = true;
    return r;
  }
  Location loc = locate(dos, dos_path);
  if (!loc.status.ok()) {
    r.status = std::move(loc.status);
    return r;
  }
  r.host = loc.root;
  int error = 0;
  if (!is_directory(r.host, error)) {
    r.status = path_failure(error, r.host);
    return r;
  }
  r.at_root = loc.parts.empty();
  for (size_t i = 0; i < loc.parts.size(); ++i) {
    const bool last = i + 1 == loc.parts.size();
    if (last && use == PathUse::create) {
      if (loc.parts[i].empty()) {
        r.status = FileStatus::of(err::path_not_found);
        return r;
      }
      // The program creates its own files by their exact names.
      r.host = join(r.host, loc.parts[i]);
      break;
    }
    const Lookup found = lookup(r.host, loc.parts[i]);
    if (found.error != 0) {
      if (last && use == PathUse::existing && found.error == ENOENT)
        r.status = FileStatus::of(err::file_not_found);
      else
        r.status = path_failure(found.error, r.host);
      return r;
    }
    r.host = join(r.host, found.name);
    if (last && use == PathUse::existing) break;
    if (!is_directory(r.host, error)) {
      r.status = path_failure(error, r.host);
      return r;
    }
  }
  if (r.host.size() >= PATH_MAX) r.status = FileStatus::of(err::path_too_long);
  return r;
}

}  // namespace dos_detail

}  // namespace kr
