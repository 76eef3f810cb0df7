// On a terminal that answers no question about itself, every program shows its first
// screen without asking, and the first key acts on it.
#include <string>

#include "tests/support/tester_session.h"

namespace kr::test {
namespace {

class TerminalQuestions : public TesterSession {};

TEST_F(TerminalQuestions, NoProgramAsksBeforeItsFirstScreenAndTheLoaderAndSetupNever) {
  struct Case {
    const char* program;
    int row, col;
    const char* first_screen;
    const char* key;
    int after_row, after_col;
    const char* after_key;
  } cases[] = {
      {KR_KRPROG, 24, 36, "Main Menu", "Alt-D", 22, 0, "Version = 1.00S"},
      {KR_KRLOAD, 24, 36, "Main Menu", "Enter", 5, 23, " Transfer From  "},
      {KR_KRSETUP, 1, 34, "Korvalen Setup", "Enter", 5, 23, " HP LaserJet    "},
  };
  for (const Case& c : cases) {
    Pty p;
    p.stay_silent();
    p.start({c.program}, (dir.path() / "work").string(), {drives()});
    ASSERT_TRUE(p.wait_for_text_at(c.row, c.col, c.first_screen)) << c.program << p.dump();
    EXPECT_EQ(p.questions(), 0) << c.program;
    p.press(c.key);
    const bool shown = c.after_col == 0 ? p.wait_for_text(c.after_key)
                                        : p.wait_for_text_at(c.after_row, c.after_col, c.after_key);
    EXPECT_TRUE(shown) << c.program << p.dump();
    EXPECT_EQ(p.questions(), 0) << c.program;
  }
}

}  // namespace
}  // namespace kr::test
