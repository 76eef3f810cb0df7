#include "platform/files/dos_error.h"

#include <sys/stat.h>

#include <array>
#include <cerrno>

namespace kr::files {
namespace {

// The errnos whose DOS number is the same whatever the operation.
struct Fixed {
  int errnum, code;
};
constexpr std::array<Fixed, 14> fixed = {{
    {ENOTDIR, err::path_not_found},  // a file where a directory was expected
    {ELOOP, err::path_not_found},    // a circle of symbolic links leads nowhere
    {EACCES, err::access_denied},
    {EPERM, err::access_denied},
    {EISDIR, err::access_denied},
    {EBADF, err::access_denied},  // a handle not open for that use, as DOS refuses it
    {EROFS, err::access_denied},
    {ETXTBSY, err::access_denied},  // a running program cannot be written
    {EMFILE, err::too_many_open},
    {ENFILE, err::too_many_open},
    {ENAMETOOLONG, err::path_too_long},
    {ENOSPC, err::disk_full},
    {EDQUOT, err::disk_full},  // a quota is a full disk to the user
    {EFBIG, err::disk_full},
}};

// What ENOENT and an errno without a number of its own mean to each operation.
constexpr int by_parent = -1;  // 2 when the parent directory is there, 3 when not
struct Rule {
  Op op;
  int missing, other;
};
constexpr std::array<Rule, 6> rules = {{
    {Op::open, by_parent, err::read_fault},
    {Op::create, err::path_not_found, err::write_fault},
    {Op::read, err::path_not_found, err::read_fault},
    {Op::write, err::path_not_found, err::write_fault},
    {Op::remove, by_parent, err::access_denied},
    {Op::enter, err::path_not_found, err::access_denied},
}};

bool parent_is_directory(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
  struct stat st {};
  return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

int dos_code(int errnum, Op op, const std::string& path) {
  if (errnum == 0) return err::ok;
  for (const Fixed& f : fixed)
    if (f.errnum == errnum) return f.code;
  Rule rule = rules[0];
  for (const Rule& r : rules)
    if (r.op == op) rule = r;
  if (errnum != ENOENT) return rule.other;
  if (rule.missing != by_parent) return rule.missing;
  return parent_is_directory(path) ? err::file_not_found : err::path_not_found;
}

FileStatus dos_error(int errnum, Op op, const std::string& path) {
  return FileStatus::of(dos_code(errnum, op, path));
}

}  // namespace kr::files
