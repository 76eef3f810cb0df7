#include "run/targets.h"

#include "platform/text/fixed_string.h"

namespace kr::app {

std::string multi_file_stem(std::string_view target) {
  std::string_view t = clip(target);
  return std::string(t.substr(0, t.size() >= 3 ? t.size() - 3 : 0));
}

std::string numbered_target(std::string_view stem, int k) {
  return std::string(clip(stem)) + std::to_string(k);
}

std::vector<std::string> run_copies(std::string_view from, std::string_view to,
                                    std::string_view name, bool writes_to, int multi_files) {
  std::vector<std::string> out;
  const std::string file(clip(name));
  if (!clip(from).empty()) out.push_back(std::string(clip(from)) + file);
  if (!writes_to || clip(to).empty()) return out;
  const std::string target = std::string(clip(to)) + file;
  out.push_back(target);
  // The numbered names come from the run's own target name, so a full stop elsewhere in
  // the path (N:\v1.1\) cannot make other names.
  const std::string base = multi_file_stem(target);
  for (int k = 1; k <= multi_files; ++k) out.push_back(numbered_target(base, k));
  return out;
}

}  // namespace kr::app
