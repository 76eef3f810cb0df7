/*
 * Derives Multi-File names: "x.llf" gives the base "x.", which file number 12 turns into "x.12".
 */
#include "run/targets.h"

#include "platform/text/fixed_string.h"

namespace kr::app {

std::string base_name(std::string_view target) {
  std::string_view t = clip(target);
  // A target under three characters gives an empty base; the unsigned subtraction would otherwise
  // wrap.
  return std::string(t.substr(0, t.size() >= 3 ? t.size() - 3 : 0));
}

std::string numbered_target(std::string_view base, int k) {
  return std::string(clip(base)) + std::to_string(k);
}

}  // namespace kr::app
