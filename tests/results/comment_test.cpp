/*
 * Runs the comment editor over a stored configuration with scripted keys, then checks the window
 * it drew, the record read back and the screen left behind. The fixture stores one record and
 * shows it; each case stores it afresh, queues its keys and only then calls TAKE_NOTE, which
 * consumes them.
 */
#include <vector>

#include "core/config_summary.h"
#include "krprog/main_screen.h"
#include "platform/screen/keys.h"
#include "results/comment.h"
#include "tests/support/tester_fixture.h"

namespace kr::app {
namespace {

class Comment : public test::TesterTest {
 protected:
  void SetUp() override {
    TesterTest::SetUp();
    draw_main_screen(t().p.screen());
    CURRENT_CONF(t(), 1);
    t().SNC.RESULTS_NAME = "saved";
    t().SNC.COMMENTS = "old note";
    write_config(t());
    SHOW_CONFIG(t());
  }
};

TEST_F(Comment, F10StoresTheMemoAndMarksItNote) {
  struct Case {
    std::vector<int> keys;
    std::string comment;
    const char* status;
    const char* prompt;
  } cases[] = {
      {{'n', 'e', 'w', ' ', key::F10},
       "new old note",
       "note",
       "Make selection with cursor keys and press [ENTER]"},
      {{key::Down, key::Down, key::Down, key::Down},
       "old note",
       "note",  // forward off the end
       "Make selection with cursor keys and press [ENTER]"},
      {{'x', key::Esc}, "old note", "saved", "Main Menu"},
  };
  for (const Case& c : cases) {
    // The first case leaves "new old note" and "note" in the record, so both fields are reset.
    t().SNC.RESULTS_NAME = "saved";
    t().SNC.COMMENTS = "old note";
    write_config(t());
    // Row 24 is left out because its prompt differs by case.
    const Screen::Saved before = screen().save(Rect{1, 1, 23, 80});
    Screen window;
    // Queued ahead of the keys, so the capture shows the memo before any edit.
    term.then([&] { window = screen(); });
    for (int k : c.keys) term.keys({k});
    TAKE_NOTE(t());
    EXPECT_EQ(window.at(10, 14).ch, U'┌');
    EXPECT_EQ(window.at(10, 14).attr, 0x20);  // black on green
    EXPECT_EQ(window.at(15, 67).ch, U'┘');
    EXPECT_EQ(window.text(11, 16, 8), "old note");
    EXPECT_EQ(window.at(14, 65).attr, 0x20);  // the fourth line, 50 wide
    EXPECT_EQ(window.text(24, 2, 76),
              centred("[ESC] to abort edit               [F10] to save", 76));
    // Reloading makes the next checks see what was stored: after Esc, the typed 'x' must be gone.
    read_config(t());
    EXPECT_EQ(t().SNC.COMMENTS, c.comment);
    EXPECT_EQ(t().SNC.RESULTS_NAME, c.status);
    EXPECT_EQ(text(24, 2, 76), centred(c.prompt, 76));
    EXPECT_EQ(screen().save(Rect{1, 1, 23, 80}).cells, before.cells);
    EXPECT_NE(read("work/krconfig.mem").find(pad(c.comment, 200)), std::string::npos);
  }
}

}  // namespace
}  // namespace kr::app
