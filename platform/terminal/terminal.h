// What the programs need of a terminal: show a screen, read keys, ring the bell, and hand
// the terminal to another program. Backends: ncurses for users, scripted for tests.
#pragma once

#include <optional>

#include "platform/screen/screen.h"

namespace kr {

class Terminal {
 public:
  virtual ~Terminal() = default;
  // Shows the screen (only what changed since the last call need be sent).
  virtual void present(const Screen& s) = 0;
  // Waits up to timeout_ms (negative: without limit, 0: only looks) for the next key
  // code; nothing when the time passed. Reports key::CtrlBreak and key::Hangup too.
  virtual std::optional<int> read_key(int timeout_ms) = 0;
  virtual void bell() = 0;
  // Gives the terminal back in its normal state, to run another program; resume takes it
  // again and redraws.
  virtual void suspend() = 0;
  virtual void resume() = 0;
};

}  // namespace kr
