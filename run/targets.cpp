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

}  // namespace kr::app
