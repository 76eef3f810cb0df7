// The tester's main screen and main menu keys, as a user sees them in a real terminal.
#include <signal.h>

#include "tests/support/tester_session.h"

namespace kr::test {
namespace {

// Each test here begins with the tester already running in pty, on its main screen with the bar on
// File.
class MainScreen : public TesterSession {
 protected:
  void SetUp() override {
    // The base set-up comes first because start() needs what it prepares. The tests read the
    // screen without waiting, so they rely on start() returning only once the main screen is
    // drawn.
    TesterSession::SetUp();
    start();
  }
};

TEST_F(MainScreen, ShowsEveryRegionInItsColours) {
  struct Place {
    int row, col;
    const char* text;
    // A PC text attribute: the high hex digit is the background, the low one the foreground. The
    // bar's 0x4F and a plain item's 0x1F thus differ only in background.
    uint8_t attr;
  } places[] = {
      {1, 37, "Korvalen", 0x1E},
      {2, 69, "Version 1.0", 0x31},
      {5, 5, " File       ", 0x4F},  // the bar starts on File
      {7, 5, " Setup      ", 0x1F},
      {13, 5, " Exit       ", 0x1F},
      {5, 47, "Current Setup Parameters", 0x30},
      {10, 41, "Transfer Size :", 0x30},
      {12, 66, "Continuous", 0x30},
      {14, 56, "Read/Write", 0x30},
      {15, 56, "Uni-Directional", 0x30},
      {16, 52, "Off", 0x30},
      {23, 2, "File Name: New", 0x13},
      {23, 62, "Run Date:", 0x1E},
      {24, 36, "Main Menu", 0x4F},
  };
  for (const Place& p : places) {
    // The width read is the expected text's own length, so padding counts: " File       " compares
    // 12 cells, trailing blanks included. The attribute is checked at the first cell only.
    EXPECT_EQ(pty.text(p.row, p.col, static_cast<int>(std::string(p.text).size())), p.text)
        << p.row << "," << p.col << "\n"
        << pty.dump();
    EXPECT_EQ(pty.attr(p.row, p.col), p.attr) << p.row << "," << p.col;
  }
  EXPECT_EQ(pty.unicode(4, 3), U'╔');  // menu box frame
  EXPECT_EQ(pty.attr(3, 10), 0x71);    // base colour
  EXPECT_EQ(pty.attr(10, 19), 0x08);   // shadow right of the menu box
  EXPECT_EQ(pty.attr(15, 10), 0x08);   // and below it
  EXPECT_EQ(pty.attr(12, 78), 0x08);   // right of the panel
  EXPECT_EQ(pty.attr(25, 10), 0x17);   // bottom row
}

TEST_F(MainScreen, EscBeepsAndAltDTogglesTheInformationLine) {
  // Counted before the key, so that a bell rung earlier cannot satisfy the wait.
  int bells = pty.bells();
  pty.press("Esc");
  ASSERT_TRUE(pty.wait_until([&] { return pty.bells() > bells; })) << pty.dump();
  EXPECT_EQ(pty.text(24, 36, 9), "Main Menu");
  pty.press("Alt-D");
  ASSERT_TRUE(pty.wait_until([&] { return pty.text(22).find("Memory = ") != std::string::npos; }));
  std::string line = pty.text(22);
  EXPECT_NE(line.find("\u25A0 Path = W:\\ \u25A0 Version = 1.00S"), std::string::npos) << line;
  pty.press("Alt-D");
  // Switched off, the line must leave all 80 columns blank, not just lose its text.
  ASSERT_TRUE(pty.wait_until([&] { return pty.text(22) == std::string(80, ' '); })) << pty.dump();
}

TEST_F(MainScreen, PullDownsOpenBesideTheirItemsAndCloseWithLeft) {
  // The bar starts on File, so two Downs pass Setup and reach Run on row 9.
  keys({"Down", "Down", "Right"});  // Right acts as Enter on Run
  ASSERT_TRUE(pty.wait_for_text_at(9, 22, " Text  ")) << pty.dump();
  EXPECT_EQ(pty.unicode(9, 18), U'►');
  // The two items fill rows 9 and 10, which puts the frame's corners on rows 8 and 11.
  EXPECT_EQ(pty.unicode(8, 18), U'╠');  // its frame joins the menu box's
  EXPECT_EQ(pty.unicode(11, 18), U'╠');
  EXPECT_EQ(pty.attr(9, 22), 0x71);  // the pull-down's bar
  EXPECT_EQ(pty.attr(10, 22), 0x1F);
  EXPECT_TRUE(wait_text("Make selection with cursor keys and press [ENTER]"));
  pty.press("Left");
  ASSERT_TRUE(pty.wait_for_text_at(24, 36, "Main Menu")) << pty.dump();
  EXPECT_EQ(pty.text(9, 5, 12), " Run        ");
  // A single Down reaches Display only if closing the pull-down left the bar on Run.
  keys({"Down", "Enter"});  // Display
  ASSERT_TRUE(pty.wait_for_text_at(11, 22, " Text  ")) << pty.dump();
  EXPECT_EQ(pty.unicode(11, 18), U'►');
  pty.press("Esc");
  ASSERT_TRUE(pty.wait_for_text_at(24, 36, "Main Menu")) << pty.dump();
  EXPECT_EQ(pty.text(11, 22, 7), "       ");
}

TEST_F(MainScreen, ASecondTesterInTheSameDirectoryIsRefused) {
  // The tester started by the fixture is still running in pty and holds the directory while this
  // one tries to open it.
  Pty second;
  second.start({KR_KRPROG}, (dir.path() / "work").string(), {drives()});
  ASSERT_TRUE(second.wait_for_text("Cannot open korvalen - Error: Files In Use")) << second.dump();
  EXPECT_TRUE(second.contains("Cannot open korvalen - Error: "));
  EXPECT_TRUE(second.contains("Press Esc to quit program, Enter to continue"));
  second.press("Esc");
  EXPECT_TRUE(second.wait_exit().has_value());
}

TEST_F(MainScreen, SigtermEndsTheProgramWithTheTerminalRestored) {
  pty.signal(SIGTERM);
  // The terminal's state is read only after the exit, since restoring it is part of the program's
  // ending.
  ASSERT_TRUE(pty.wait_exit().has_value());
  EXPECT_TRUE(pty.line_mode());
  EXPECT_FALSE(pty.alternate_screen());
}

// Nothing is started in the set-up, because each test must first put its files in place.
class DamagedFiles : public TesterSession {};

TEST_F(DamagedFiles, AForeignResultsFileGetsTheOpenErrorNotACrash) {
  dir.write_file("work/korvalen.dat", "this is somebody else's file\n");
  pty.start({KR_KRPROG}, (dir.path() / "work").string(), {drives()});
  ASSERT_TRUE(pty.wait_for_text("Cannot open korvalen - Error: ")) << pty.dump();
  pty.press("Enter");  // the question comes back until the user quits
  ASSERT_TRUE(pty.wait_for_text("Cannot open korvalen - Error: ")) << pty.dump();
  pty.press("Esc");
  EXPECT_TRUE(pty.wait_exit().has_value());
  // Neither Enter nor Esc may have changed a byte of the foreign file.
  EXPECT_EQ(read("work/korvalen.dat"), "this is somebody else's file\n");
}

TEST_F(DamagedFiles, AMissingKeyFileIsRebuiltAtStart) {
  {
    // A first run creates the data and key files. It must have ended before the second start,
    // which would otherwise be refused with Files In Use.
    Pty first;
    start(first);
    first.signal(SIGTERM);
    ASSERT_TRUE(first.wait_exit().has_value());
  }
  std::filesystem::remove(dir.path() / "work/korvalen.k01");
  start();
  EXPECT_TRUE(exists("work/korvalen.k01"));
}

TEST_F(DamagedFiles, ADamagedConfigurationIsKeptAsBadAndDefaultsUsed) {
  dir.write_file("work/krconfig.dat", std::string(300, 'x'));
  pty.start({KR_KRPROG}, (dir.path() / "work").string(), {drives()});
  ASSERT_TRUE(pty.wait_for_text("Press Esc to quit program, Enter to continue")) << pty.dump();
  EXPECT_TRUE(pty.contains("Not A Data File, moved to krconfig.bad")) << pty.dump();
  // Unlike with a foreign results file, Enter gets past this error, and the start goes on to the
  // main menu.
  pty.press("Enter");
  ASSERT_TRUE(pty.wait_for_text_at(24, 36, "Main Menu")) << pty.dump();
  EXPECT_EQ(read("work/krconfig.bad"), std::string(300, 'x'));
  // "File Name: " takes 11 columns from column 2, so the name itself begins at 13.
  EXPECT_EQ(pty.text(23, 13, 3), "New");
}

}  // namespace
}  // namespace kr::test
