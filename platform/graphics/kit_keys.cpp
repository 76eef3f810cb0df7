// GETSTRING: a short answer typed on the graph screen, echoed after the question.
#include "platform/graphics/kit.h"
#include "platform/graphics/kit_trace.h"
#include "platform/screen/keys.h"

namespace kr::gk {

std::string GETSTRING(Kit& kit, const std::function<int()>& next_key, int style, int wait, int back,
                      int length, int colour) {
  trace(kit, "GETSTRING", style, wait, back, length, colour);
  std::string typed;
  // The start stays fixed: each echo writes the whole answer again from here, and the longer
  // opaque text replaces the one before it in the list.
  const Point at = kit.text_end;
  while (static_cast<int>(typed.size()) < length) {
    const int k = next_key();
    // Esc and Hangup also end the input, and what was typed so far is still returned.
    if (k == key::Enter || k == key::Esc || k == key::Hangup) break;
    if (!key::printable(k)) continue;
    typed += static_cast<char>(k);
    Text t;
    t.x0 = at.x;
    t.y = at.y;
    t.style = style;
    t.set = style & 1;
    t.back = back & 15;
    t.colour = colour & 15;
    t.text = typed;
    t.clip = kit.clip;
    kit.list.add(std::move(t));
  }
  return typed;
}

}  // namespace kr::gk
