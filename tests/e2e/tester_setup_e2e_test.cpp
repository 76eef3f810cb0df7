// Setting up a test from the Setup menu, the rules that refuse a setup, and the settings
// kept across a restart: in a real terminal, with real directories.
#include <signal.h>

#include "tests/support/tester_session.h"

namespace kr::test {
namespace {

// Builds the bytes a load file of n bytes must hold: the eight-letter word repeated over every
// whole 256-byte block, then '@' for the rest. For n = 1000 that is 768 bytes of the word and 232
// of '@'; 1024 and 65536 divide evenly and get no '@'.
std::string load_pattern(size_t n) {
  std::string s;
  for (size_t i = 0; i < n / 256 * 256; ++i) s += "KORVALEN"[i % 8];
  s.append(n % 256, '@');
  return s;
}

// The helpers chain because each setting helper starts in the Setup menu and waits until "Make
// selection" is back before it returns. A failed ASSERT in a helper leaves only that helper, so
// the test body goes on after it.
class Setup : public TesterSession {
 protected:
  void SetUp() override {
    TesterSession::SetUp();
    start();
    menu(2);
    ASSERT_TRUE(pty.wait_for_text_at(7, 23, " Transfer From  ")) << pty.dump();
  }
  // Only for text that Setup accepts: a refusal keeps the window open, and the last wait would
  // then fail. The prompt is matched up to the words the From and To windows share, so one helper
  // serves both items.
  void set_location(int item, const std::string& text) {
    setup_item(item);
    ASSERT_TRUE(pty.wait_for_text("Drive and Subdirectory to Transfer")) << pty.dump();
    enter_text(text);
    ASSERT_TRUE(pty.wait_for_text_at(24, 16, "Make selection")) << pty.dump();
  }
  // item is the row in the size list, counted from 1, so 7 sends six Downs and lands on 64 Kb. No
  // Home is sent first, so the highlight has to start on the top row.
  void set_size(int item) {
    setup_item(3);
    ASSERT_TRUE(pty.wait_for_text_at(6, 31, "   1 Kb ")) << pty.dump();
    for (int i = 1; i < item; ++i) pty.press("Down");
    pty.press("Enter");
    ASSERT_TRUE(pty.wait_for_text_at(24, 16, "Make selection")) << pty.dump();
  }
  // Leaves Setup and starts Run, Text.
  void run_text() {
    pty.press("Esc");
    ASSERT_TRUE(pty.wait_for_text_at(24, 36, "Main Menu")) << pty.dump();
    menu(3);
    ASSERT_TRUE(pty.wait_for_text_at(9, 22, " Text  ")) << pty.dump();
    // Returns without waiting for an outcome, since each caller expects a different error code.
    pty.press("Enter");
  }
};

TEST_F(Setup, AFirstSetupShowsInThePanelAndSurvivesARestart) {
  set_location(1, "F:\\");
  set_location(2, "t:");  // any case, the closing "\" added
  set_size(7);            // 64 Kb
  setup_item(4);
  ASSERT_TRUE(wait_text("Number of Samples:"));
  enter_text("12");
  ASSERT_TRUE(pty.wait_for_text_at(11, 56, "       12")) << pty.dump();
  // The fourth cell is read as well, so the blank shows that nothing follows the closing
  // backslash.
  EXPECT_EQ(pty.text(7, 46, 4), "F:\\ ");
  EXPECT_EQ(pty.text(8, 46, 4), "t:\\ ");
  EXPECT_EQ(pty.text(10, 56, 9), "    65536");
  EXPECT_EQ(read("work/}@64kb.llf"), load_pattern(65536));

  // The tester is ended while still in Setup, so the settings must outlive a signal. Its exit is
  // awaited before the next start because both use the same working directory.
  pty.signal(SIGTERM);
  ASSERT_TRUE(pty.wait_exit().has_value());
  Pty again;
  start(again);
  EXPECT_EQ(again.text(7, 46, 4), "F:\\ ");
  EXPECT_EQ(again.text(10, 56, 9), "    65536");
  EXPECT_EQ(again.text(11, 56, 9), "       12");
}

// Today's threshold and a block size, typed as a user would, show in the panel as set and
// are there at the next start.
TEST_F(Setup, ATodaysThresholdAndABlockSizeShowAsSetAndSurviveARestart) {
  setup_item(10);
  ASSERT_TRUE(wait_text(" Enable Notification  "));
  pty.press("Enter");
  ASSERT_TRUE(wait_text("When average ETR is less"));
  // M stands for 1000 in this field, so 110M shows as 110000; in the block size below, 1M becomes
  // 1048576, which is 1024 * 1024.
  pty.type("110M");
  pty.press("Enter");
  pty.type("5");
  pty.press("Enter");
  ASSERT_TRUE(pty.wait_for_text_at(18, 52, "< 110000 ETR for 5 Spls")) << pty.dump();
  EXPECT_EQ(pty.text(9, 41, 15), std::string(15, ' '));  // 30,000: no Block Size row
  setup_item(11);
  ASSERT_TRUE(wait_text("Block Size in Bytes:"));
  enter_text("1M");
  ASSERT_TRUE(pty.wait_for_text_at(9, 41, "Block Size    :  1048576 Bytes")) << pty.dump();

  pty.signal(SIGTERM);
  ASSERT_TRUE(pty.wait_exit().has_value());
  Pty again;
  start(again);
  EXPECT_EQ(again.text(18, 52, 23), "< 110000 ETR for 5 Spls");
  EXPECT_EQ(again.text(9, 41, 30), "Block Size    :  1048576 Bytes");
}

TEST_F(Setup, LocationsThatCannotWorkAreRefusedInTheWindow) {
  setup_item(1);
  ASSERT_TRUE(wait_text("Drive and Subdirectory to Transfer From:"));
  enter_text("from");
  ASSERT_TRUE(wait_text("No drive specified")) << pty.dump();
  // The window stays open after a refusal, so the old text is cleared by hand; five Dels cover the
  // four letters of "from" with one to spare.
  keys({"Home"});
  for (int i = 0; i < 5; ++i) pty.press("Del");
  enter_text("F:\\missing");
  ASSERT_TRUE(wait_text("Path does not exist!")) << pty.dump();
  pty.press("Esc");
  ASSERT_TRUE(pty.wait_for_text_at(24, 16, "Make selection")) << pty.dump();
  // Neither refused entry reached the panel.
  EXPECT_EQ(pty.text(7, 46, 10), std::string(10, ' '));
}

// The host's name is UTF-8; the key arrives as the code page's é.
TEST_F(Setup, AnAccentedDirectoryIsFoundAsTyped) {
  dir.make_dir("from/\xc3\xa9");
  set_location(1, "F:\\\xc3\xa9");
  EXPECT_FALSE(pty.contains("Path does not exist!")) << pty.dump();
  // Six screen cells but seven bytes, as the accented letter takes two in UTF-8.
  EXPECT_EQ(pty.text(7, 46, 6), "F:\\\xc3\xa9\\ ");
}

TEST_F(Setup, LoadFilesHoldThePatternAndAreReplacedBySize) {
  set_size(1);
  EXPECT_EQ(read("work/}@1kb.llf"), load_pattern(1024));
  setup_item(3);
  ASSERT_TRUE(pty.wait_for_text_at(18, 31, "-Other-")) << pty.dump();
  keys({"End", "Enter"});
  ASSERT_TRUE(wait_text("Number of Bytes:")) << pty.dump();
  enter_text("1000");
  ASSERT_TRUE(pty.wait_for_text_at(10, 56, "     1000")) << pty.dump();
  EXPECT_EQ(read("work/}@other.llf"), load_pattern(1000));
  // Choosing another size removes the load file of the previous one.
  EXPECT_FALSE(exists("work/}@1kb.llf"));
}

// The run preparation refuses setups by their codes; a table of setups made by keys.
TEST_F(Setup, RunRefusesASetupWithoutATransferSize) {
  set_location(1, "F:\\");
  set_location(2, "T:\\");
  run_text();
  ASSERT_TRUE(wait_text("Error Code 140")) << pty.dump();
  EXPECT_TRUE(pty.contains("Configuration Error"));
  EXPECT_EQ(pty.attr(9, 20), 0x2F);
  pty.press("Enter");
  ASSERT_TRUE(pty.wait_for_text_at(24, 36, "Main Menu")) << pty.dump();
}

TEST_F(Setup, RunRefusesTwoSpellingsOfOneDirectory) {
  set_size(1);
  set_location(1, "F:\\");
  // The link gives "from" a second path with no text in common, so comparing the typed locations
  // would not catch it. It must exist before the To location is entered, because Setup refuses a
  // missing path.
  std::filesystem::create_directory_symlink(dir.path() / "from", dir.path() / "work/also");
  set_location(2, "W:\\ALSO\\");
  run_text();
  ASSERT_TRUE(wait_text("Error Code 80")) << pty.dump();
  EXPECT_TRUE(pty.contains("\"From\" and \"To\" cannot be the same."));
}

TEST_F(Setup, RunRefusesReadOnlyInBiDirectionalMode) {
  set_size(1);
  set_location(1, "F:\\");
  setup_item(6);  // Read/Write
  ASSERT_TRUE(wait_text(" Read Only  "));
  keys({"Down", "Enter"});
  // Read Only fills the To location with NUL itself, so this test sets none.
  ASSERT_TRUE(pty.wait_for_text_at(8, 46, "NUL")) << pty.dump();
  setup_item(7);  // Direction
  ASSERT_TRUE(wait_text(" Bi-Directional  "));
  keys({"Down", "Enter"});
  ASSERT_TRUE(pty.wait_for_text_at(15, 56, "Bi-Directional")) << pty.dump();
  run_text();
  ASSERT_TRUE(wait_text("Error Code 40")) << pty.dump();
}

TEST_F(Setup, RunRefusesAFromLocationRemovedSinceSetup) {
  set_size(1);
  // The directory has to exist while Setup checks it and is removed only afterwards, which leaves
  // the check at the start of the run to notice.
  dir.make_dir("from/gone");
  set_location(1, "F:\\gone\\");
  set_location(2, "T:\\");
  std::filesystem::remove(dir.path() / "from/gone");
  run_text();
  ASSERT_TRUE(wait_text("Error Code 120")) << pty.dump();
  EXPECT_TRUE(pty.contains("The \"From\" path does not exist."));
}

}  // namespace
}  // namespace kr::test
