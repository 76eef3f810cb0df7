/*
 * Derives the names of a results set's files from the text of a path alone, without looking at the
 * disk. name_start() finds where the file name begins, and the naming rules apply from that point
 * on.
 */
#include "results/set_names.h"

#include "platform/text/fixed_string.h"

namespace kr::app {

namespace {
// Where the file name starts: after the last "\" (or "/", which paths may use too), else
// after a drive's ":".
size_t name_start(std::string_view path) {
  size_t p = path.find_last_of("\\/");
  if (p == std::string_view::npos) p = path.find_last_of(':');
  return p == std::string_view::npos ? 0 : p + 1;
}
}  // namespace

std::string with_extension(std::string_view path, std::string_view ext) {
  path = clip(path);
  // C:\V1.0\RUN.A.B with KRD gives C:\V1.0\RUN.KRD. With no dot, find returns npos and substr
  // keeps the whole path.
  size_t dot = path.find('.', name_start(path));
  return std::string(path.substr(0, dot)) + "." + std::string(ext);
}

bool has_base_name(std::string_view path) {
  path = clip(path);
  size_t start = name_start(path);
  return start < path.size() && path[start] != '.';
}

std::string companion(std::string_view path, std::string_view ext) {
  return with_extension(path, ext);
}

bool set_names_fit(std::string_view path) {
  for (std::string_view ext : {"KRD", "k01", "hdr", "mem"})
    if (with_extension(path, ext).size() > name_limit) return false;
  return true;
}

std::string saved_as_name(std::string_view path) {
  path = clip(path);
  return std::string(left_justify(path.substr(name_start(path)))).substr(0, 42);
}

}  // namespace kr::app
