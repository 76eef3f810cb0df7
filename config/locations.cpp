/*
 * Resolves both paths to host files and compares their identity; a path that fails to resolve or
 * stat gives false, even against itself.
 */
#include "config/locations.h"

#include <sys/stat.h>

#include "platform/text/fixed_string.h"

namespace kr::app {

bool same_location(const Dos& dos, std::string_view a, std::string_view b) {
  Resolved ra = dos.resolve(clip(a), PathUse::existing);
  Resolved rb = dos.resolve(clip(b), PathUse::existing);
  if (!ra.status.ok() || !rb.status.ok()) return false;
  struct stat sa {
  }, sb{};
  // stat follows symbolic links, so a link matches its target.
  if (stat(ra.host.c_str(), &sa) != 0 || stat(rb.host.c_str(), &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

}  // namespace kr::app
