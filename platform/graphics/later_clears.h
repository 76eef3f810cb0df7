// What the clears of a display list hide: a clear hides what was drawn before it within its
// box. The renderers ask for the kit point each piece of a drawing stands for (a dot of a
// line, a character's middle), so a clear hides the same whatever the cells or pixels show.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "platform/graphics/display_list.h"

namespace kr::gk {

class LaterClears {
 public:
  explicit LaterClears(const std::vector<Op>& ops) : ops_(ops) {
    for (size_t i = 0; i < ops.size(); ++i)
      if (std::holds_alternative<Clear>(ops[i])) at_.push_back(i);
  }
  // Whether a clear after operation `op` covers the kit point (x, y).
  bool hide(double x, double y, size_t op) const {
    for (auto it = std::upper_bound(at_.begin(), at_.end(), op); it != at_.end(); ++it)
      if (std::get<Clear>(ops_[*it]).area.contains(x, y)) return true;
    return false;
  }
  // Whether a clear after operation `op` reaches into b.
  bool meet(const Box& b, size_t op) const {
    for (auto it = std::upper_bound(at_.begin(), at_.end(), op); it != at_.end(); ++it)
      if (std::get<Clear>(ops_[*it]).area.meets(b)) return true;
    return false;
  }

 private:
  const std::vector<Op>& ops_;
  std::vector<size_t> at_;  // where the clears stand in the list
};

// Whether character i of a text (operation `op`) shows: its middle inside the text's
// clipping window and under no later clear.
inline bool char_shows(const Text& t, size_t i, size_t op, const LaterClears& clears) {
  const double cx = t.char_x(i) + char_width / 2, cy = t.y + char_height / 2.0;
  return t.clip.contains(cx, cy) && !clears.hide(cx, cy, op);
}

}  // namespace kr::gk
