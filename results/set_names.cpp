#include "results/set_names.h"

#include "platform/text/fixed_string.h"
#include "shell/text_utils.h"

namespace kr::app {

namespace {
// Position in path where the file name starts.
size_t name_start(std::string_view path) {
  size_t p = path.find_last_of('\\');
  if (p == std::string_view::npos) p = path.find_last_of(':');
  return p == std::string_view::npos ? 0 : p + 1;
}
}  // namespace

std::string with_extension(std::string_view path, std::string_view ext) {
  path = clip(path);
  size_t dot = path.find('.', name_start(path));
  std::string r(path.substr(0, dot == std::string_view::npos ? path.size() : dot));
  return r + "." + std::string(ext);
}

bool has_base_name(std::string_view path) {
  path = clip(path);
  size_t start = name_start(path);
  return start < path.size() && path[start] != '.';
}

std::string companion(std::string_view path, std::string_view ext) {
  return with_extension(path, ext);
}

std::string saved_as_name(std::string_view path) {
  return std::string(left_justify(file_part(path))).substr(0, 42);
}

}  // namespace kr::app
