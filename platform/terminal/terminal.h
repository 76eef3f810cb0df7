// What the programs need of a terminal: show a screen, read keys, ring the bell, and hand
// the terminal to another program. Backends: ncurses for users, scripted for tests.
#pragma once

#include <optional>
#include <string_view>

#include "platform/graphics/display_list.h"
#include "platform/screen/screen.h"
#include "platform/system/system.h"

namespace kr {

// What the graph screen needs of a terminal (GETCHR(2) asks): its character set, its
// colours and its size in cells.
struct TerminalTraits {
  bool utf8 = true;
  int colours = 16;
  int rows = Screen::rows, cols = Screen::cols;
};

class Terminal : public Foreground {
 public:
  virtual ~Terminal() = default;
  // Shows the screen (only what changed since the last call need be sent).
  virtual void present(const Screen& s) = 0;
  // Waits up to timeout_ms (negative: without limit, 0: only looks) for the next key
  // code; nothing when the time passed. A key whose first bytes have come (a lone Esc, held
  // for its delay) is waited for even by a look. Reports key::CtrlBreak and key::Hangup too.
  virtual std::optional<int> read_key(int timeout_ms) = 0;
  virtual void bell() = 0;
  // Gives the terminal back in its normal state, to run another program; resume takes it
  // again and redraws.
  void suspend() override = 0;
  void resume() override = 0;

  // A terminal that says nothing of itself cannot show the graph.
  virtual TerminalTraits traits() const { return {false, 0, Screen::rows, Screen::cols}; }
  // Shows the graph screen of the list at the terminal's own size instead of the cell
  // screen, until end_graph: the first call draws it whole, later ones what the list's
  // damage says changed. The terminal keeps the list to draw it again after a resize; it
  // must live until end_graph.
  virtual void present_graph(gk::DisplayList& list) { (void)list; }
  // Back to the cell screen, drawn whole.
  virtual void end_graph() {}

  // Whether someone is at the terminal to see the screen and answer it. A terminal nobody
  // watches (a run from a timer or a script) is told what the screen would have asked, one
  // line at a time, and a question that stops the program ends it instead.
  virtual bool attended() const { return true; }
  virtual void tell(std::string_view line) { (void)line; }
};

}  // namespace kr
