/*
 * Checks the question SAVE_CHECK asks when results or a comment are unsaved, and the
 * results_unsaved test for that state. Both go by RESULTS_NAME in the configuration record: "new"
 * stands for unsaved results and "note" for an unsaved comment. SAVE_CHECK returns 1 for yes, 0
 * for no and -1 for another key, and takes its window off the screen in each case.
 */
#include "config/save_check.h"

#include <string>

#include "config/load_file.h"
#include "core/config_summary.h"
#include "core/status.h"
#include "core/updconfig.h"
#include "krprog/main_screen.h"
#include "platform/screen/keys.h"
#include "tests/support/tester_fixture.h"

namespace kr::app {
namespace {

class SaveCheck : public test::TesterTest {
 protected:
  void SetUp() override {
    TesterTest::SetUp();
    draw_main_screen(t().p.screen());
    CURRENT_CONF(t(), 1);
  }
  int beeps() const {
    int n = 0;
    for (const Console::Sound& s : con.sounds()) n += s.hz == 150 && s.hundredths == 16;
    return n;
  }
};

TEST_F(SaveCheck, AsksAboutResultsOrCommentAndReadsTheAnswer) {
  struct {
    const char* status;
    int key;
    int expected;
    const char* line1;
    const char* line2;
  } cases[] = {
      {"new", 'y', 1, "Results have not been saved!", "Save last results ? (y/n)"},
      {"new", 'N', 0, "Results have not been saved!", "Save last results ? (y/n)"},
      {"note", 'n', 0, "Comment has not been saved!", "Save last comment ? (y/n)"},
      {"note", 'Y', 1, "Comment has not been saved!", "Save last comment ? (y/n)"},
      {"new", 'x', -1, "Results have not been saved!", "Save last results ? (y/n)"},
      {"note", key::Esc, -1, "Comment has not been saved!", "Save last comment ? (y/n)"},
  };
  // Row 24 is left out because its prompt depends on the answer; it is checked separately below.
  const Screen::Saved before = screen().save(Rect{1, 1, 23, 80});
  for (const auto& c : cases) {
    t().SNC.RESULTS_NAME = c.status;
    STATUS(t(), "pull_down");
    Screen during;
    // The pause keeps the key from being typed ahead, which the question discards.
    term.pause_ms(10).then([&] { during = screen(); }).keys({c.key});
    EXPECT_EQ(SAVE_CHECK(t()), c.expected) << c.status << " " << c.key;
    // The results line fills all 28 columns, while the comment line is one shorter and needs a
    // blank behind it.
    EXPECT_EQ(during.text(11, 27, 28), pad(c.line1, 28));
    EXPECT_EQ(during.text(12, 27, 25), c.line2);
    EXPECT_EQ(during.at(10, 25).ch, U'╔');
    EXPECT_EQ(during.at(13, 56).ch, U'╝');
    EXPECT_EQ(during.at(12, 53).attr, 0x1F);
    // The question covers columns 27 to 51, so column 53 leaves one blank before the answer.
    EXPECT_EQ(during.cursor.row, 12);  // the answer is typed beside the question
    EXPECT_EQ(during.cursor.col, 53);
    EXPECT_EQ(during.at(14, 57).attr, 0x08);
    EXPECT_EQ(during.at(11, 57).attr, 0x08);
    EXPECT_EQ(during.text(24, 2, 76), std::string(76, ' '));
    // The window is gone afterwards; a refused answer leaves the main menu prompt.
    EXPECT_EQ(screen().save(Rect{1, 1, 23, 80}).cells, before.cells);
    // A yes or no leaves the prompt row blank; only a refused answer brings back the "Main Menu"
    // prompt.
    EXPECT_EQ(text(24, 2, 76), c.expected == -1 ? centred("Main Menu", 76) : std::string(76, ' '));
  }
}

TEST_F(SaveCheck, ResultsAreUnsavedWhileNewOrNote) {
  // "none" and "blank" hold nothing to lose, so they count as saved.
  for (auto [status, unsaved] : {std::pair<const char*, bool>{"new", true},
                                 {"note", true},
                                 {"saved", false},
                                 {"none", false},
                                 {"blank", false}}) {
    t().SNC.RESULTS_NAME = status;
    EXPECT_EQ(results_unsaved(t()), unsaved) << status;
  }
}

}  // namespace
}  // namespace kr::app
