// The Setup pull-down: its look, its ways out, which picker each item opens, the question
// about unsaved results, and the working copies stored after every picker.
#include "config/setup_menu.h"

#include <cstring>
#include <ostream>
#include <string>

#include "tests/support/setup_fixture.h"

namespace kr::app {
namespace {

using test::SetupTest;

// Runs CONFIG_MENU against a scripted terminal and checks the screen and the stored record it
// leaves. Keys and callbacks are queued on term before the call, since CONFIG_MENU takes its input
// from that script while it runs. What an open menu or picker shows is captured by a then()
// callback placed between two keys, because it is gone again on return. Tests that depend on the
// results' status set it with UPDCONFIG first, and stored() gives the record as the menu left it.
constexpr const char* pull_down_text = "Make selection with cursor keys and press [ENTER]";

TEST_F(SetupTest, PullDownLooksJoinedToTheSetupItem) {
  const char* items[] = {" Transfer From  ", " Transfer To    ", " Transfer Size  ",
                         " Samples        ", " Frequency      ", " Read/Write     ",
                         " Direction      ", " Multi-File     ", " Schedule       ",
                         " Threshold      ", " Block Size     "};
  Screen during;
  term.then([&] { during = screen(); }).keys({key::Esc});
  CONFIG_MENU(t());

  // In the first item's row the arrow stands in column 18, where row 10 has the frame's ║; this
  // joins the pull-down to the Setup item.
  EXPECT_EQ(during.at(7, 18).ch, U'►');
  for (int i = 0; i < 11; ++i) {
    EXPECT_EQ(during.text(7 + i, 23, 16), items[i]) << i;
    EXPECT_EQ(during.at(7 + i, 23).attr, i == 0 ? attr::pulldown_bar : attr::pulldown) << i;
  }
  // The frame: rows 6 to 18, columns 18 to 40; the shadow one column and one row beyond.
  EXPECT_EQ(during.at(6, 30).ch, U'═');
  EXPECT_EQ(during.at(18, 30).ch, U'═');
  EXPECT_EQ(during.at(10, 18).ch, U'║');
  EXPECT_EQ(during.at(10, 40).ch, U'║');
  EXPECT_EQ(during.at(10, 18).attr, attr::pulldown);
  EXPECT_EQ(during.at(10, 41).attr, attr::shadow);
  EXPECT_EQ(during.at(19, 30).attr, attr::shadow);
  EXPECT_EQ(during.text(24, 2, 76), centred(pull_down_text, 76));
}

TEST_F(SetupTest, EscAndLeftLeaveWithTheMainMenuPrompt) {
  for (int leave : {key::Esc, key::Left}) {
    draw_main_screen(con.screen());
    SHOW_CONFIG(t());
    // Row 7 crosses the pull-down's first item, so this copy, taken before the menu opens, differs
    // from the later row if the menu is left on screen.
    const std::string before = text(7, 1, 80);
    term.keys({key::Down, leave});
    CONFIG_MENU(t());
    EXPECT_TRUE(term.script_done());
    EXPECT_EQ(text(24, 2, 76), centred("Main Menu", 76)) << leave;
    EXPECT_EQ(text(7, 1, 80), before) << "the pull-down is gone";
  }
}

// item counts from 1; row and col are where the text in shows begins on the screen.
struct ItemCase {
  int item;
  int row, col;
  const char* shows;  // what the item's picker shows there
};
void PrintTo(const ItemCase& c, std::ostream* os) {
  *os << "item " << c.item;
}

class SetupMenuItems : public SetupTest, public ::testing::WithParamInterface<ItemCase> {};

TEST_P(SetupMenuItems, EnterAndRightOpenTheItemsPicker) {
  const ItemCase& c = GetParam();
  for (int choose : {key::Enter, key::Right}) {
    std::string seen;
    // The bar starts on item 1, so item 5 needs 4 presses.
    downs(c.item - 1);
    term.keys({choose}).then([&] { seen = text(c.row, c.col, static_cast<int>(strlen(c.shows))); });
    // The first Esc closes the picker and goes back to the pull-down, the second leaves the
    // pull-down.
    term.keys({key::Esc, key::Esc});
    CONFIG_MENU(t());
    EXPECT_EQ(seen, c.shows) << choose;
    EXPECT_EQ(prompt(), "Main Menu");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Items, SetupMenuItems,
    ::testing::Values(ItemCase{1, 17, 20, "Drive and Subdirectory to Transfer From:"},
                      ItemCase{2, 17, 21, "Drive and Subdirectory to Transfer To:"},
                      ItemCase{3, 6, 31, "   1 Kb "}, ItemCase{4, 15, 26, "Number of Samples:"},
                      ItemCase{5, 8, 34, " Continuous "}, ItemCase{6, 8, 31, " Read/Write "},
                      ItemCase{7, 8, 31, " Uni-Directional "},
                      ItemCase{8, 9, 34, " Single File Name    "},
                      ItemCase{9, 8, 39, "Start time  :"},
                      ItemCase{10, 8, 31, " Enable Notification  "},
                      ItemCase{11, 15, 25, "Block Size in Bytes:"}));

TEST_F(SetupTest, WorkingCopiesAreStoredAfterAnyPicker) {
  // Only the working copies change here, not the record. The picker is left with Esc and chooses
  // nothing, so the 1 and 12 read back below come from the store that follows it.
  t().g.cur_direct_mode = 1;
  t().g.cur_low_kbs = 12;
  downs(8);  // Schedule, left at once with Esc
  term.keys({key::Enter, key::Esc, key::Esc});
  CONFIG_MENU(t());
  EXPECT_EQ(stored().DIRECT_MODE, 1);
  EXPECT_EQ(stored().LOWKBS, 12);
  EXPECT_EQ(text(15, 56, 15), "Bi-Directional ");
}

TEST_F(SetupTest, PanelEndsInTheSummaryFormAfterThePicker) {
  downs(5);  // Read/Write, then Read Only
  term.keys({key::Enter, key::Down, key::Enter, key::Esc});
  CONFIG_MENU(t());
  EXPECT_EQ(stored().B_DRVPATH, "NUL");
  EXPECT_EQ(text(8, 46, 30), pad("NUL", 30));
  EXPECT_EQ(text(14, 56, 15), "Read Only      ");
}

// Unsaved results (or an unsaved comment) are asked about before any picker opens.
TEST_F(SetupTest, BackingOutOfTheSaveQuestionLeavesSetup) {
  for (const char* status : {"new", "note"}) {
    UPDCONFIG(t(), "do_it", status);
    // These two keys are the whole script: after the x, CONFIG_MENU must return by itself, without
    // the Esc that the pull-down otherwise needs.
    term.keys({key::Enter}).pause_ms(1).keys({'x'});  // not Y or N: the question gives -1
    CONFIG_MENU(t());
    EXPECT_TRUE(term.script_done()) << status << ": no picker opened";
    EXPECT_EQ(prompt(), "Main Menu");
    EXPECT_EQ(stored().RESULTS_NAME, status);
  }
}

TEST_F(SetupTest, NotSavingClearsTheCommentAndMarksTheResultsBlank) {
  UPDCONFIG(t(), "do_it", "new");
  // The comment is written to disk after UPDCONFIG so that the n answer has one to clear.
  t().SNC.COMMENTS = "a comment";
  write_config(t());
  std::string seen;
  downs(6);  // Direction opens after the answer
  term.keys({key::Enter}).pause_ms(1).keys({'n'}).then([&] { seen = text(8, 31, 17); });
  term.keys({key::Esc, key::Esc});
  CONFIG_MENU(t());
  EXPECT_EQ(seen, " Uni-Directional ");
  EXPECT_EQ(stored().RESULTS_NAME, "blank");
  EXPECT_TRUE(stored().COMMENTS.blank());
}

TEST_F(SetupTest, SavedResultsAreNotAskedAbout) {
  UPDCONFIG(t(), "save_select", "saved", "RUN1.KRD");
  std::string seen;
  downs(6);
  // No answer key stands between Enter and the callback, so a question asked here would keep the
  // picker from showing and seen would differ.
  term.keys({key::Enter}).then([&] { seen = text(8, 31, 17); });
  term.keys({key::Esc, key::Esc});
  CONFIG_MENU(t());
  EXPECT_EQ(seen, " Uni-Directional ");
  EXPECT_EQ(stored().RESULTS_NAME, "saved");
}

}  // namespace
}  // namespace kr::app
