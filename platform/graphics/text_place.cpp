/*
 * Places the texts in list order, so an earlier one keeps its cells and a later one gives way. The
 * spans taken so far decide whether a row is free, and the result keeps the indexes of ops.
 */
#include "platform/graphics/text_place.h"

#include <cstdlib>

namespace kr::gk {

std::vector<Placed> place_texts(const std::vector<Op>& ops, const CellLayout& lay,
                                const LaterClears& clears) {
  std::vector<Placed> placed(ops.size());
  struct Taken {
    int row, c0, c1, y;
  };
  std::vector<Taken> taken;
  // With other_line set, y values under 20 apart count as one line: 500 against 485 is no clash,
  // 500 against 480 is.
  const auto clash = [&](int row, int c0, int c1, int y, bool other_line) -> const Taken* {
    for (const Taken& k : taken)
      if (k.row == row && c0 <= k.c1 && k.c0 <= c1 && (!other_line || std::abs(k.y - y) >= 20))
        return &k;
    return nullptr;
  };
  for (size_t i = 0; i < ops.size(); ++i) {
    const auto* t = std::get_if<Text>(&ops[i]);
    if (!t || t->text.empty()) continue;
    bool any = false;
    for (size_t k = 0; k < t->text.size() && !any; ++k) any = char_shows(*t, k, i, clears);
    if (!any) continue;
    int row = lay.text_row(t->named_height());
    const int c0 = lay.text_col(t->x0), c1 = c0 + int(t->text.size()) - 1;
    if (const Taken* k = clash(row, c0, c1, t->y, true)) {
      const int alt = row + (t->y < k->y ? 1 : -1);
      // With no free row there, the text keeps its own row and overlaps.
      if (alt >= 0 && alt < lay.rows && !clash(alt, c0, c1, t->y, false)) row = alt;
    }
    taken.push_back({row, c0, c1, t->y});
    placed[i] = {row, c0};
  }
  return placed;
}

}  // namespace kr::gk
