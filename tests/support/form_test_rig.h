// What the form tests share: a console over a key script, and a look at its cells.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/clock/clock.h"
#include "platform/console/console.h"
#include "platform/form/form.h"
#include "platform/screen/keys.h"
#include "platform/system/exit_list.h"
#include "platform/terminal/scripted_terminal.h"

namespace kr::form {

class FormTest : public ::testing::Test {
 protected:
  FakeClock clock{80000, 1};
  ScriptedTerminal term{&clock};
  ExitList exits;
  Console con{term, clock, exits};

  Screen& screen() { return con.screen(); }
  // Characters of a row from a column, as shown now.
  std::string chars(int row, int col, int len) { return screen().text(row, col, len); }
  // Whether every cell of the run has the attribute.
  bool attrs_are(int row, int col, int len, Attr a) {
    for (int c = col; c < col + len; ++c)
      if (screen().at(row, c).attr != a) return false;
    return true;
  }
  // The cursor the user saw when the last key was read.
  Screen::Cursor seen_cursor() const { return term.shown().cursor; }
};

}  // namespace kr::form
