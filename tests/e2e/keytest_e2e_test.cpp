// keytest in a real pseudo-terminal: what the ncurses backend draws and how it decodes the
// keys a terminal sends.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/pty.h"
#include "tests/support/temp_dir.h"

namespace kr::test {
namespace {

// keytest's layout: its window, and the rows where it shows the last key and the count.
constexpr int top = 4, left = 8, bottom = 17, right = 71;
constexpr int key_row = 10, count_row = 11, text_col = 10;

std::string padded(std::string t, size_t width = 14) {
  t.resize(width, ' ');
  return t;
}

// Waits until keytest shows key as its count-th key.
bool shows(Pty& pty, int key, int count) {
  return pty.wait_until([&] {
    return pty.text(key_row, text_col, 14) == padded("Key: " + std::to_string(key)) &&
           pty.text(count_row, text_col, 14) == padded("Count: " + std::to_string(count));
  });
}

void start_keytest(Pty& pty, const std::vector<std::string>& env = {}) {
  pty.start({KR_KEYTEST}, ".", env);
  ASSERT_TRUE(pty.wait_for_text("Key test")) << pty.dump();
}

void expect_restored(Pty& pty) {
  EXPECT_FALSE(pty.alternate_screen());
  EXPECT_TRUE(pty.cursor().visible);
  EXPECT_TRUE(pty.line_mode());
  EXPECT_FALSE(pty.contains("Key test")) << pty.dump();
}

class Keytest : public testing::Test {
 protected:
  void SetUp() override { start_keytest(pty); }
  Pty pty;
};

TEST_F(Keytest, DrawsTheBoxWithItsCharactersAndColours) {
  EXPECT_EQ(pty.unicode(top, left), U'╔');
  EXPECT_EQ(pty.unicode(top, right), U'╗');
  EXPECT_EQ(pty.unicode(bottom, left), U'╚');
  EXPECT_EQ(pty.unicode(bottom, right), U'╝');
  EXPECT_EQ(pty.unicode(top, left + 1), U'═');
  EXPECT_EQ(pty.unicode(key_row, left), U'║');
  EXPECT_EQ(pty.text(top, 35, 10), " Key test ");
  EXPECT_EQ(pty.attr(top, 36), 0x4F);
  EXPECT_EQ(pty.attr(top, left), 0x70);
  EXPECT_EQ(pty.attr(key_row, 40), 0x70);
  EXPECT_EQ(pty.attr(1, 1), 0x1F);
  EXPECT_EQ(pty.attr(top, right + 1), 0x1F);  // the shadow starts a row down
  EXPECT_EQ(pty.attr(top + 1, right + 1), 0x08);
  EXPECT_EQ(pty.attr(bottom + 1, left + 1), 0x08);
  EXPECT_EQ(pty.attr(bottom + 1, left), 0x1F);
  EXPECT_TRUE(pty.alternate_screen());
  EXPECT_FALSE(pty.cursor().visible);
}

TEST_F(Keytest, KeysShowTheSystemsCodes) {
  struct Case {
    const char* name;
    int code;
  };
  const std::vector<Case> cases = {
      {"Esc", 256},       {"Enter", 257},      {"Up", 262},         {"Down", 269},
      {"Left", 265},      {"Right", 266},      {"PgUp", 263},       {"PgDn", 270},
      {"Ctrl-PgUp", 284}, {"Ctrl-PgDn", 288},  {"Home", 261},       {"End", 268},
      {"Ins", 271},       {"Del", 272},        {"F1", 2049},        {"F2", 2050},
      {"F3", 2051},       {"F4", 2052},        {"F5", 2053},        {"F6", 2054},
      {"F7", 2055},       {"F8", 2056},        {"F9", 2057},        {"F10", 2058},
      {"Alt-D", 1092},    {"Ctrl-S", 595},     {"Backspace", 258},  {"Tab", 259},
      {"BackTab", 260},   {"Ctrl-Enter", 280}, {"KeypadPlus", 267}, {"Space", 32},
      {"Esc", 256},
  };
  int count = 0;
  for (const Case& c : cases) {
    pty.press(c.name);
    ASSERT_TRUE(shows(pty, c.code, ++count)) << c.name << "\n" << pty.dump();
  }
  pty.type("\xc3\xa9");  // é, code page 437's 0x82
  ASSERT_TRUE(shows(pty, 0x82, ++count)) << pty.dump();
  EXPECT_EQ(pty.text(13, text_col, 25), "Last: 130 256 32 267 280 ");
}

TEST_F(Keytest, GarbageSequencesAreIgnored) {
  const std::vector<std::string> garbage = {
      "\x1b[99~",     "\x1b[?1;2c", "\x1b[<0;5;5M", "\x1b[" + std::string(50, '7') + "~",
      "\xe2\x82\xac",  // a character code page 437 does not have
  };
  for (const std::string& g : garbage) pty.send(g);
  pty.press("F5");
  EXPECT_TRUE(shows(pty, 2053, 1)) << pty.dump();
  EXPECT_FALSE(pty.wait_exit(0));
}

// A key typed while the program does not read keys (a run's copy) is there for the look
// after it: a lone Esc too, although its delay for the rest of a sequence starts only when
// the look reads it. Keys that do not begin a sequence are found at once all the same.
TEST_F(Keytest, ALookAfterABusySpellFindsTheKeyTypedDuringIt) {
  constexpr int look_row = 12;
  struct Case {
    const char* bytes;
    int code;
  } cases[] = {{"\x1b", 256}, {"\x1b[5~", 263}, {"x", 'x'}};
  int count = 0;
  for (const Case& c : cases) {
    pty.type("b");
    ASSERT_TRUE(pty.wait_for_text_at(look_row, text_col, "Busy")) << pty.dump();
    pty.send(c.bytes);
    ASSERT_TRUE(pty.wait_for_text_at(look_row, text_col, "Look:", 5000)) << pty.dump();
    EXPECT_EQ(pty.text(look_row, text_col, 12), "Look: a key ") << c.code;
    count += 2;  // b, then the key
    EXPECT_TRUE(shows(pty, c.code, count)) << pty.dump();
  }
}

TEST_F(Keytest, CtrlCAndSigintShowTheStopBoxAndEnterGoesOn) {
  pty.type("a");
  ASSERT_TRUE(shows(pty, 'a', 1)) << pty.dump();
  int count = 1;
  for (bool as_signal : {false, true}) {
    SCOPED_TRACE(as_signal ? "SIGINT" : "Ctrl-C");
    if (as_signal)
      pty.signal(SIGINT);
    else
      pty.press("Ctrl-C");
    ASSERT_TRUE(pty.wait_for_text("'Ctrl-Break'")) << pty.dump();
    EXPECT_EQ(pty.text(14, 19, 44), "Press Esc to quit program, Enter to continue");
    EXPECT_EQ(pty.attr(12, 20), 0x4F);
    pty.press("Enter");
    ASSERT_TRUE(pty.wait_until([&] { return !pty.contains("Ctrl-Break"); })) << pty.dump();
    EXPECT_EQ(pty.unicode(key_row, left), U'║');
    EXPECT_EQ(pty.attr(12, 20), 0x70);  // the window under the box is back
    pty.type("b");
    EXPECT_TRUE(shows(pty, 'b', ++count)) << pty.dump();  // Ctrl-C and Enter were the box's
  }
}

TEST_F(Keytest, EscInTheStopBoxEndsTheProgramAndRestoresTheTerminal) {
  pty.press("Ctrl-C");
  ASSERT_TRUE(pty.wait_for_text("'Ctrl-Break'")) << pty.dump();
  pty.press("Esc");
  EXPECT_EQ(pty.wait_exit(), 1);
  expect_restored(pty);
}

TEST(KeytestSignals, HangupAndTerminateEndTheProgramInOrder) {
  for (int sig : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(sig);
    Pty pty;
    start_keytest(pty);
    pty.signal(sig);
    EXPECT_EQ(pty.wait_exit(), 1);  // the orderly exit, not death by the signal
    expect_restored(pty);
  }
}

TEST_F(Keytest, BellRings) {
  pty.type("!");
  ASSERT_TRUE(shows(pty, '!', 1)) << pty.dump();
  EXPECT_TRUE(pty.wait_until([&] { return pty.bells() == 1; }));
}

TEST_F(Keytest, AnotherProgramGetsTheTerminalAndTheScreenComesBack) {
  pty.type("r");
  ASSERT_TRUE(pty.wait_for_text("Shell here")) << pty.dump();
  EXPECT_FALSE(pty.alternate_screen());
  EXPECT_TRUE(pty.line_mode());
  EXPECT_TRUE(pty.cursor().visible);
  pty.type("\r");
  ASSERT_TRUE(shows(pty, 'r', 1)) << pty.dump();
  EXPECT_TRUE(pty.alternate_screen());
  EXPECT_EQ(pty.unicode(top, left), U'╔');
  EXPECT_FALSE(pty.line_mode());
  pty.press("Ctrl-S");  // flow control is off again too
  EXPECT_TRUE(shows(pty, 595, 2)) << pty.dump();
}

TEST(KeytestJobControl, CtrlZStopsTheProgramAndFgRedrawsIt) {
  Pty pty;
  pty.start({"/bin/bash", "--norc", "--noprofile", "-i"}, ".", {"PS1=prompt$ "});
  ASSERT_TRUE(pty.wait_for_text("prompt$")) << pty.dump();
  pty.type(std::string(KR_KEYTEST) + "\r");
  ASSERT_TRUE(pty.wait_for_text("Key test")) << pty.dump();
  pty.press("Ctrl-Z");
  ASSERT_TRUE(pty.wait_for_text("Stopped")) << pty.dump();
  EXPECT_FALSE(pty.alternate_screen());
  EXPECT_TRUE(pty.cursor().visible);
  pty.type("fg\r");
  ASSERT_TRUE(pty.wait_for_text("Key test")) << pty.dump();
  EXPECT_EQ(pty.unicode(top, left), U'╔');
  pty.type("x");
  EXPECT_TRUE(shows(pty, 'x', 1)) << pty.dump();
  pty.type("q");
  ASSERT_TRUE(pty.wait_for_text("prompt$")) << pty.dump();
  pty.type("exit\r");
  EXPECT_EQ(pty.wait_exit(), 0);
}

TEST_F(Keytest, QExitsWithZero) {
  pty.type("q");
  EXPECT_EQ(pty.wait_exit(), 0);
  expect_restored(pty);
}

TEST_F(Keytest, ResizeRedrawsAtTheTopLeft) {
  pty.type("a");
  ASSERT_TRUE(shows(pty, 'a', 1)) << pty.dump();
  pty.resize(30, 100);
  ASSERT_TRUE(pty.wait_until([&] {
    return pty.unicode(top, left) == U'╔' && pty.attr(1, 80) == 0x1F;
  })) << pty.dump();
  EXPECT_EQ(pty.text(key_row, text_col, 6), "Key: 9");
  pty.resize(20, 70);
  ASSERT_TRUE(pty.wait_for_text("at least 80 x 25 (it is 70 x 20)")) << pty.dump();
  pty.type("b");  // unseen, so not taken
  pty.resize(25, 80);
  ASSERT_TRUE(pty.wait_for_text("Key test")) << pty.dump();
  pty.type("c");
  EXPECT_TRUE(shows(pty, 'c', 2)) << pty.dump();
}

TEST(KeytestStart, WaitsForTheTerminalToReach80x25) {
  Pty pty(20, 60);
  pty.start({KR_KEYTEST});
  ASSERT_TRUE(pty.wait_for_text("at least 80 x 25 (it is 60 x 20)")) << pty.dump();
  pty.resize(25, 80);
  ASSERT_TRUE(pty.wait_for_text("Key test")) << pty.dump();
  EXPECT_EQ(pty.unicode(top, left), U'╔');
}

// On a narrow terminal the notice breaks between words and keeps the sizes whole.
TEST(KeytestStart, TheNoticeFitsANarrowTerminal) {
  Pty pty(10, 40);
  pty.start({KR_KEYTEST});
  ASSERT_TRUE(pty.wait_for_text("(it is 40 x 10).")) << pty.dump();
  EXPECT_EQ(pty.text(1), "Please make the terminal at least       ") << pty.dump();
  EXPECT_EQ(pty.text(2), "80 x 25 (it is 40 x 10).                ") << pty.dump();
  pty.resize(3, 16);
  ASSERT_TRUE(pty.wait_for_text("(it is 16 x 3).")) << pty.dump();
  EXPECT_EQ(pty.text(1), "At least 80 x 25") << pty.dump();
  EXPECT_EQ(pty.text(2), "(it is 16 x 3). ") << pty.dump();
  pty.resize(25, 80);
  ASSERT_TRUE(pty.wait_for_text("Key test")) << pty.dump();
}

TEST(KeytestStart, AsksAnXtermToGrow) {
  Pty pty(20, 60);
  pty.obey_resize_requests(true);
  start_keytest(pty);
  EXPECT_EQ(pty.rows(), 25);
  EXPECT_EQ(pty.cols(), 80);
  EXPECT_EQ(pty.unicode(bottom, right), U'╝');
}

TEST(KeytestStart, EightColourTerminalShowsBrightColoursAsBold) {
  Pty pty;
  start_keytest(pty, {"TERM=xterm"});
  EXPECT_EQ(pty.attr(top, 36), 0x4F);
  EXPECT_EQ(pty.attr(1, 1), 0x1F);
  EXPECT_EQ(pty.attr(top, left), 0x70);
}

TEST(KeytestStart, WithoutUtf8LinesComeFromTheLineDrawingSet) {
  Pty pty;
  start_keytest(pty, {"LANG=C", "LC_ALL=C"});
  EXPECT_EQ(pty.unicode(top, left), U'┌');  // the set has single lines only
  EXPECT_EQ(pty.unicode(top, left + 1), U'─');
  EXPECT_EQ(pty.unicode(key_row, left), U'│');
}

TEST(KeytestStart, CharactersShowAsTheCharacterSetOfTheLocaleAllows) {
  // keytest's sample row: ü and ■ from code page 437, then braille, a wide character and x
  // through the Unicode path, and a wide character set straight into a cell.
  constexpr int row = 7, col = 18;
  struct Case {
    std::vector<std::string> env;
    const char* shown;  // UTF-8, one character a cell
  } cases[] = {
      {{}, "ü■⣿\uFFFDx\uFFFD"},
      {{"LC_ALL=", "LANG=C", "LC_CTYPE=C.UTF-8"},
       "ü■⣿\uFFFDx\uFFFD"},                // the character type decides
      {{"LANG=C", "LC_ALL=C"}, "u·??x?"},  // the square from the line-drawing set
  };
  for (const Case& c : cases) {
    Pty pty;
    start_keytest(pty, c.env);
    EXPECT_EQ(pty.text(row, col, 7), std::string(c.shown) + " ") << pty.dump();
  }
}

TEST(KeytestStart, KeysOfTheTerminalsOwnDescriptionAreDecoded) {
  // A terminal whose description gives Ctrl-PgUp, Ctrl-PgDn and F10 sequences of its own.
  TempDir dir;
  dir.write_file("kr-test.src",
                 "kr-test|an xterm with keys of its own,\n"
                 "\tkPRV5=\\E[40~, kNXT5=\\E[41~, kf10=\\E[42~, use=xterm-256color,\n");
  const std::string db = (dir.path() / "terminfo").string();
  const std::string tic =
      "tic -x -o '" + db + "' '" + (dir.path() / "kr-test.src").string() + "' 2>/dev/null";
  if (std::system(tic.c_str()) != 0) GTEST_SKIP() << "no tic to compile a terminal description";
  Pty pty;
  start_keytest(pty, {"TERMINFO=" + db, "TERM=kr-test"});
  int count = 0;
  for (auto [bytes, code] : {std::pair{"\x1b[40~", 284}, {"\x1b[41~", 288}, {"\x1b[42~", 2058}}) {
    pty.send(bytes);
    ASSERT_TRUE(shows(pty, code, ++count)) << code << "\n" << pty.dump();
  }
}

}  // namespace
}  // namespace kr::test
