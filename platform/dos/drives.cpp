// Drive letters: the map from KORVALEN_DRIVES, the letter a host path lies on, and the
// current drive and directory in DOS form.
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/dos/dos.h"
#include "platform/dos/host_fs.h"
#include "platform/dos/host_names.h"

namespace kr {

namespace {

// The view returned still points into the caller's text. Text of nothing but blanks comes back
// empty, which is how drives_from_env recognises an empty entry.
std::string_view trimmed(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// "/srv/test/" and "/srv/test" are one root; "/" stays "/".
std::string without_trailing_slashes(std::string_view path) {
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  return std::string(path);
}

// Why a root cannot be a drive's, "" when it can.
std::string unusable_root(const std::string& path) {
  struct stat st {};
  // stat follows symbolic links, so a link to a directory is accepted as a root.
  if (::stat(path.c_str(), &st) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return "there is no such directory";
    return std::string("the directory cannot be reached: ") + std::strerror(errno);
  }
  if (!S_ISDIR(st.st_mode)) return "it is not a directory";
  return {};
}

// Adds one "N=/abs/path" entry, or says what is wrong with it. A mistyped entry stops the
// program rather than being skipped: a run must never go to a place the user did not mean.
// The letters the list has mapped so far are in given; one of them again is such a slip.
std::string add_entry(DriveMap& drives, std::string& given, std::string_view entry) {
  entry = trimmed(entry);
  const size_t eq = entry.find('=');
  if (eq == std::string_view::npos) return "it has no '=' between the letter and the directory";
  // With the '=' at index 1, entry[0] is sure to exist and the path starts at index 2. "NN=/x" and
  // "N =/x" both have it at 2 and are refused.
  if (eq != 1 || !std::isalpha(static_cast<unsigned char>(entry[0])))
    return "a drive is one letter from A to Z before the '='";
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(entry[0])));
  // Checked against given, not drives, because drives starts out with C: in it: "C=/srv" replaces
  // that default, while "C=/a;C=/b" is refused.
  if (given.find(letter) != std::string::npos)
    return std::string("drive ") + letter + ": is mapped by an earlier entry already";
  const std::string_view path = entry.substr(2);
  if (path.empty() || path.front() != '/') return "the directory must be an absolute path";
  // The last check before the map is touched, so a refused entry changes nothing.
  if (std::string why = unusable_root(std::string(path)); !why.empty()) return why;
  drives[letter] = without_trailing_slashes(path);
  given += letter;
  return {};
}

}  // namespace

// Stops at the first bad entry. The drives mapped before it stay in the result, so a caller must
// look at error before using them.
DriveSetting drives_from_env(const char* korvalen_drives) {
  DriveSetting out{{{'C', "/"}}, {}};
  if (korvalen_drives == nullptr) return out;
  std::string_view rest = korvalen_drives;
  std::string given;
  while (!rest.empty()) {
    const size_t semi = rest.find(';');
    const std::string_view entry = rest.substr(0, semi);
    // One ';' may end the list; an empty entry anywhere else is a slip of the keyboard.
    const bool last = semi == std::string_view::npos || semi + 1 == rest.size();
    std::string why = trimmed(entry).empty() && last ? std::string()
                      : trimmed(entry).empty()       ? std::string("the entry is empty")
                                                     : add_entry(out.drives, given, entry);
    if (!why.empty()) {
      out.error = "KORVALEN_DRIVES entry \"" + std::string(entry) + "\": " + why;
      return out;
    }
    if (semi == std::string_view::npos) break;
    rest.remove_prefix(semi + 1);
  }
  return out;
}

// Entries without a letter or an absolute root are dropped silently. Keys are stored in upper
// case, which drive_root and fallback_letter rely on. Whether a root exists is not checked here.
Dos::Dos(DriveMap drives) {
  for (auto& [letter, root] : drives) {
    const unsigned char l = static_cast<unsigned char>(letter);
    if (!std::isalpha(l) || root.empty() || root.front() != '/') continue;
    drives_[static_cast<char>(std::toupper(l))] = without_trailing_slashes(root);
  }
}

std::optional<std::string> Dos::drive_root(char letter) const {
  const char up = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  if (auto it = drives_.find(up); it != drives_.end()) return it->second;
  // The fallback letter is worked out on each call and is never in drives_, so place() has to
  // consider it separately too.
  if (dos_detail::fallback_letter(drives_) == up) return std::string("/");
  return std::nullopt;
}

// Empty when the working directory is gone or no drive covers it.
std::string Dos::current() {
  const auto cwd = dos_detail::working_dir();
  if (!cwd) return {};
  const auto where = dos_detail::place(*this, *cwd);
  return where ? dos_detail::dos_text(*where) : std::string();
}

std::string Dos::to_dos(const std::string& host_path) const {
  // A path that does not exist yet is placed by its nearest existing ancestor.
  std::string head = host_path;
  std::string tail;
  std::optional<std::string> real;
  while (!(real = dos_detail::real_path(head))) {
    const size_t slash = head.find_last_of('/');
    // A relative path with no existing part runs out of slashes and gives an empty result. Without
    // the test for "/", a root that cannot be resolved would be tried for ever.
    if (slash == std::string::npos || head == "/") return {};
    tail = head.substr(slash) + tail;
    head = slash == 0 ? "/" : head.substr(0, slash);
  }
  // For "/srv/new/x" where only "/srv" exists, tail has grown to "/new/x" and is put back behind
  // the real head. A head of "/" is left out, or the result would start with two slashes.
  const std::string full = *real == "/" ? (tail.empty() ? "/" : tail) : *real + tail;
  const auto where = dos_detail::place(*this, full);
  return where ? dos_detail::dos_text(*where) : std::string();
}

namespace dos_detail {

std::optional<std::string> real_path(const std::string& path) {
  // Given a null buffer, realpath allocates the result with malloc, so free must release it.
  std::unique_ptr<char, decltype(&std::free)> r(::realpath(path.c_str(), nullptr), &std::free);
  if (!r) return std::nullopt;
  return std::string(r.get());
}

std::optional<std::string> working_dir() {
  std::unique_ptr<char, decltype(&std::free)> r(::getcwd(nullptr, 0), &std::free);
  // Linux can report a directory outside the process's root with a text that does not start with
  // '/'; that is no usable path.
  if (!r || r.get()[0] != '/') return std::nullopt;
  return std::string(r.get());
}

bool is_under(std::string_view path, std::string_view root) {
  // "/" is the one root that ends in a slash: for "/a" the test below would look for a slash at
  // index 1, find 'a' and refuse it.
  if (root == "/") return !path.empty() && path.front() == '/';
  if (!path.starts_with(root)) return false;
  return path.size() == root.size() || path[root.size()] == '/';
}

std::string join(const std::string& dir, std::string_view name) {
  std::string out = dir;
  if (out.empty() || out.back() != '/') out += '/';
  out += name;
  return out;
}

std::optional<char> fallback_letter(const DriveMap& drives) {
  for (const auto& [letter, root] : drives)
    if (root == "/") return std::nullopt;
  // With Z and Y taken the answer is X; with all 26 letters mapped there is none.
  for (char l = 'Z'; l >= 'A'; --l)
    if (!drives.contains(l)) return l;
  return std::nullopt;
}

// real_host must have its links resolved already, as the roots are resolved before they are
// compared. Every configured root is looked up on each call.
std::optional<Placement> place(const Dos& dos, const std::string& real_host) {
  std::optional<Placement> best;
  auto consider = [&](char letter, const std::string& root) {
    const std::string real_root = real_path(root).value_or(std::string());
    // A root that does not exist covers nothing.
    if (real_root.empty() || !is_under(real_host, real_root)) return;
    // On equal length the earlier letter stays: with D and N both on "/srv", D wins. The
    // fallback's "/" is the shortest root, so it wins only when no other covers the path.
    if (best && best->root.size() >= real_root.size()) return;
    best = Placement{letter, real_root, {}};
  };
  for (const auto& [letter, root] : dos.drives()) consider(letter, root);
  if (const auto z = fallback_letter(dos.drives())) consider(*z, "/");
  if (!best) return best;
  // Leaves rest empty or starting with a slash: "/srv/a/b" under "/srv" leaves "/a/b", giving the
  // parts a and b. Under "/" nothing is cut, since that slash is already the separator.
  std::string_view rest =
      std::string_view(real_host).substr(best->root == "/" ? 0 : best->root.size());
  while (!rest.empty()) {
    rest.remove_prefix(1);  // the slash
    const size_t slash = rest.find('/');
    const std::string_view part = rest.substr(0, slash);
    if (!part.empty()) best->parts.emplace_back(part);
    rest.remove_prefix(slash == std::string_view::npos ? rest.size() : slash);
  }
  return best;
}

std::string dos_text(const Placement& p) {
  std::string out{p.letter, ':'};
  // A root keeps its backslash, because locate() reads a bare "N:" as relative to the working
  // directory when that lies on N.
  if (p.parts.empty()) return out + '\\';
  for (const std::string& part : p.parts) out += '\\' + shown_name(part).text;
  return out;
}

}  // namespace dos_detail

}  // namespace kr
