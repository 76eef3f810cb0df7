/*
 * Drives the File pull-down with scripted keys and checks the screen it draws and the one it
 * leaves. Keys and snapshots are queued on the terminal before FILE_PROC runs, because the menu is
 * gone once it returns. The fixture paints the main screen first, as the background to be
 * restored.
 */
#include "results/file_menu.h"

#include <vector>

#include "core/config_summary.h"
#include "krprog/main_screen.h"
#include "platform/screen/keys.h"
#include "platform/text/utf8.h"
#include "tests/support/tester_fixture.h"

namespace kr::app {
namespace {

class FileMenu : public test::TesterTest {
 protected:
  void SetUp() override {
    TesterTest::SetUp();
    draw_main_screen(t().p.screen());
    CURRENT_CONF(t(), 1);
    SHOW_CONFIG(t());
  }
};

TEST_F(FileMenu, PullDownLooks) {
  Screen s;
  term.then([&] { s = screen(); }).keys({key::Esc});
  FILE_PROC(t());
  EXPECT_EQ(s.at(4, 18).ch, U'┌');
  EXPECT_EQ(s.at(9, 35).ch, U'┘');
  const char* items[] = {" Retrieve  ", " Save As   ", " Comment   ", " Export    "};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(s.text(5 + i, 23, 11), items[i]);
    EXPECT_EQ(s.at(5 + i, 23).attr, i == 0 ? attr::pulldown_bar : attr::pulldown);
  }
  // The box ends at column 35 and row 9, so these cells lie just outside it.
  EXPECT_EQ(s.at(5, 36).attr, attr::shadow);
  EXPECT_EQ(s.at(10, 20).attr, attr::shadow);
  EXPECT_EQ(s.text(24, 2, 76), centred("Make selection with cursor keys and press [ENTER]", 76));
}

TEST_F(FileMenu, ItemsOpenTheirWindowsAndEveryWayOutEndsInTheMainMenu) {
  struct Case {
    std::vector<int> keys;
    int row, col;
    const char* shown;  // a text of the window opened; nothing when none opens
  } cases[] = {
      {{key::Esc}, 0, 0, nullptr},
      {{key::Left}, 0, 0, nullptr},
      {{key::Enter}, 13, 12, "Name of file to retrieve:"},
      {{key::Down, key::Enter}, 12, 30, "Save current results as:"},
      {{key::Down, key::Down, key::Right}, 10, 14, "┌"},  // the comment window
      {{key::End, key::Enter}, 13, 33, "Export results as:"},
  };
  // Row 24 is left out because its prompt is checked separately.
  const Screen::Saved before = screen().save(Rect{1, 1, 23, 80});
  for (const Case& c : cases) {
    for (int k : c.keys) term.keys({k});
    Screen s;
    // Only an opened window needs this Esc; otherwise it would stay unread and fail script_done.
    if (c.shown) term.then([&] { s = screen(); }).keys({key::Esc});
    FILE_PROC(t());
    if (c.shown) {
      // Width counts characters, not bytes: "┌" is three UTF-8 bytes but one cell.
      EXPECT_EQ(s.text(c.row, c.col, static_cast<int>(decode_utf8(c.shown).size())), c.shown);
    }
    EXPECT_TRUE(term.script_done());
    EXPECT_EQ(text(24, 2, 76), centred("Main Menu", 76));
    EXPECT_EQ(screen().save(Rect{1, 1, 23, 80}).cells, before.cells);
  }
}

}  // namespace
}  // namespace kr::app
