/*
 * Ranks the kit's fonts by the height of their inked rows, so one taller than the cell can still
 * win when only its blank rows overhang. The wanted weight is tried first, then regular.
 */
#include "platform/graphics/font.h"

namespace kr::gk {
namespace {

// Whether a is a better fit than b: taller letters, then wider.
bool better(const BitmapFont& a, const BitmapFont& b) {
  if (a.ink_height() != b.ink_height()) return a.ink_height() > b.ink_height();
  return a.width > b.width;
}

const BitmapFont* best_fit(bool bold, int w, int h) {
  const BitmapFont* best = nullptr;
  for (const BitmapFont& f : kit_fonts())
    if (f.bold == bold && f.width <= w && f.ink_height() <= h && (!best || better(f, *best)))
      best = &f;
  return best;
}

}  // namespace

const BitmapFont& font_for_cell(bool bold, int w, int h) {
  if (const BitmapFont* f = best_fit(bold, w, h)) return *f;
  if (const BitmapFont* f = best_fit(false, w, h)) return *f;
  const auto all = kit_fonts();
  // The least area wins, whatever its weight; the list must hold a font, as the result is
  // dereferenced.
  return *std::min_element(all.begin(), all.end(), [](const BitmapFont& a, const BitmapFont& b) {
    return a.width * a.height < b.width * b.height;
  });
}

}  // namespace kr::gk
