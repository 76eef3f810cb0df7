/*
 * Checks how a setup is judged and how the verdict reaches the user. The first tests fill t().SNC
 * and the flags in t().g by hand and compare the code from CONF_RULES, which is 0 when nothing is
 * wrong; CHECKPATH is tested as the source of one of those flags. Others check the sentence or the
 * window lines that a code turns into. The ErrorScreen tests script the terminal to copy the
 * screen while the window waits for its key, and compare it with the cells saved beforehand.
 * rules_pass joins both halves: a failing setup opens the window, a passing one asks for no key.
 */
#include "config/rules.h"

#include <filesystem>
#include <string>

#include "krprog/main_screen.h"
#include "platform/screen/keys.h"
#include "tests/support/tester_fixture.h"

namespace kr::app {
namespace {

class Rules : public test::TesterTest {
 protected:
  // A setup the tester can run: Read/Write between two directories, 1 Kb load.
  void valid_setup() {
    set_defaults(t().SNC);
    t().SNC.A_DRVPATH = "C:\\from\\";
    t().SNC.B_DRVPATH = "C:\\to\\";
    t().SNC.FS_NAME = "}@1kb.llf";
    t().SNC.FS_SIZE = 1024;
  }
};

// The defaults describe a setup that breaks no rule, so a row names just what it changes.
// Designated initializers must follow the order of declaration, so moving a member here can stop
// the table from compiling.
struct RuleCase {
  const char* what;
  int expected;
  uint8_t fill_cache = 0, direct = 0, read_write = 1;
  const char* from = "C:\\from\\";
  const char* to = "C:\\to\\";
  const char* fs_name = "}@1kb.llf";
  uint8_t graph = 0;
  int32_t no_driver = 0;
  uint8_t work_short = 0, to_short = 0, from_short = 0, path_error = 0, thresholds = 0;
};

// Where several rules hold at once, the later one wins. The row "multi-file bi read only" meets
// the conditions of codes 10 and 20 as well, yet gives 40; "graph bi thresholds" also meets those
// of 30, yet gives 150.
TEST_F(Rules, EveryRuleThatHoldsOverridesTheOnesBeforeIt) {
  std::filesystem::create_directory_symlink(path("from"), path("link"));
  const RuleCase cases[] = {
      {.what = "valid", .expected = 0},
      {.what = "multi-file bi", .expected = 10, .fill_cache = 1, .direct = 1},
      {.what = "multi-file read only",
       .expected = 20,
       .fill_cache = 1,
       .read_write = 0,
       .to = "NUL"},
      {.what = "graph bi", .expected = 30, .direct = 1, .graph = 1},
      {.what = "multi-file bi read only",
       .expected = 40,
       .fill_cache = 1,
       .direct = 1,
       .read_write = 0,
       .to = "NUL"},
      {.what = "read only NUL", .expected = 0, .read_write = 0, .to = "NUL"},
      {.what = "read/write NUL", .expected = 50, .to = "NUL"},
      {.what = "read only other", .expected = 55, .read_write = 0},
      {.what = "no driver", .expected = 60, .no_driver = 1},
      {.what = "same text", .expected = 80, .to = "C:\\from\\"},
      {.what = "both blank", .expected = 80, .from = "", .to = ""},
      {.what = "two spellings", .expected = 80, .to = "c:\\FROM\\"},
      {.what = "drive letter and path", .expected = 80, .from = "C:\\to\\", .to = "N:\\"},
      {.what = "symbolic link", .expected = 80, .to = "C:\\link\\"},
      {.what = "two missing", .expected = 0, .from = "C:\\gone1\\", .to = "C:\\gone2\\"},
      {.what = "work short", .expected = 90, .work_short = 1},
      {.what = "to short", .expected = 100, .to_short = 1},
      {.what = "from and to short", .expected = 110, .to_short = 1, .from_short = 1},
      {.what = "from missing", .expected = 120, .path_error = 1},
      {.what = "to missing", .expected = 130, .path_error = 2},
      {.what = "new config", .expected = 140, .from = "", .to = "", .fs_name = "none"},
      {.what = "no size", .expected = 140, .fs_name = "none"},
      {.what = "graph thresholds", .expected = 150, .graph = 1, .thresholds = 1},
      {.what = "graph bi thresholds", .expected = 150, .direct = 1, .graph = 1, .thresholds = 1},
  };
  for (const RuleCase& c : cases) {
    SncRecord& s = t().SNC;
    // All rows share one record, so it is reset before the row's own values go in.
    set_defaults(s);
    s.FILL_CACHE = c.fill_cache;
    s.DIRECT_MODE = c.direct;
    s.READ_WRITE = c.read_write;
    s.A_DRVPATH = c.from;
    s.B_DRVPATH = c.to;
    s.FS_NAME = c.fs_name;
    Globals& g = t().g;
    // set_defaults receives the record alone and cannot reset these flags. They are written in
    // full for each row, zeros included, or work_short from one row would still raise 90 in the
    // next.
    g.graph_mode = c.graph;
    g.no_graph_driver = c.no_driver;
    g.work_short = c.work_short;
    g.to_short = c.to_short;
    g.from_short = c.from_short;
    g.path_error = c.path_error;
    g.thresholds_on = c.thresholds;
    EXPECT_EQ(CONF_RULES(t()), c.expected) << c.what;
  }
}

// Told on a command line, a rule is its whole text on one line, the screen's advice to use
// the Setup menu replaced by the options that mend it.
TEST(RuleSentence, IsTheWholeTextOnOneLineWithTheOptionsToChange) {
  const struct {
    int code;
    const char* sentence;
  } cases[] = {
      {10,
       "10: Cannot run \"Multi-File\" in \"Bi-Directional\" mode. Change --files 0 or --one-way."},
      {30, "30: \"Bi-Directional\" mode is not supported in Graphics Mode."},
      {50,
       "50: A drive and path in the \"To\" field is required in \"Read/Write\" mode. Change --to "
       "or --read-only."},
      {90,
       "90: Not enough disk space to create work files. Korvalen needs to create a load file "
       "and store data in its default subdirectory. Change --size, or make room in the "
       "working directory."},
      {100, "100: Not enough disk space at the \"To\" location. Change --size or --to."},
      {130, "130: The \"To\" path does not exist. Change --to."},
      {140, "140: No \"Transfer Size\" has been selected. Change --size."},
  };
  for (const auto& c : cases) EXPECT_EQ(rule_sentence(tester_variant(), c.code), c.sentence);
  // The tester checks no free memory (70).
  for (int code : {10, 20, 30, 40, 50, 55, 60, 80, 90, 100, 110, 120, 130, 140, 150}) {
    // The window's lines carry padding, such as the four blanks before "Please" in the first line
    // of 130. Joining them must squeeze those runs to single blanks and drop the request itself.
    const std::string s = rule_sentence(tester_variant(), code);
    EXPECT_EQ(s.find("Please"), std::string::npos) << s;
    EXPECT_EQ(s.find("  "), std::string::npos) << s;
    EXPECT_EQ(s.back(), '.') << s;
  }
}

TEST_F(Rules, CheckpathFlagsOnlyAMissingDirectoryAndStaysPut) {
  // With an otherwise valid setup, the path flag is the one thing that can make CONF_RULES return
  // something other than 0.
  valid_setup();
  write("from/plain.llf", "a file, not a directory");
  struct {
    const char* path;
    // May carry trailing blanks: "to  " and "to" both stand for the To side.
    const char* which;
    // flag is what path_error must become: 1 for From, 2 for To, 0 when there is no complaint.
    // code is the rule that follows from it, 120, 130 or 0.
    int flag, code;
  } cases[] = {
      {"C:\\missing\\", "from", 1, 120},
      {"C:\\missing\\", "to  ", 2, 130},
      {"C:\\from\\", "from", 0, 0},
      {"N:\\", "to", 0, 0},
      {"Q:\\x\\", "from", 0, 0},  // an invalid drive is not this check's business
      // Missing below a missing directory, or through a file: the path is not found.
      {"C:\\missing\\deeper\\", "to", 2, 130},
      {"C:\\from\\plain.llf\\", "from", 1, 120},
  };
  for (const auto& c : cases) {
    // A value that no row expects, so CHECKPATH has to write the flag even when the directory
    // exists; a stale 7 would fail the comparison.
    t().g.path_error = 7;
    CHECKPATH(t(), c.path, c.which);
    EXPECT_EQ(t().g.path_error, c.flag) << c.path;
    EXPECT_EQ(CONF_RULES(t()), c.code) << c.path;
    // Looking at a directory must not leave the tester in it, since load files are made in the
    // current one.
    EXPECT_EQ(t().p.dos.current(), "C:\\work") << c.path;
  }
}

TEST_F(Rules, EveryCodeHasFourLinesAndTheTextsAreExact) {
  for (int code : {10, 20, 30, 40, 50, 55, 60, 80, 90, 100, 110, 120, 130, 140, 150})
    EXPECT_EQ(rule_lines(code)[3], "Error Code " + std::to_string(code));
  EXPECT_EQ(rule_lines(130)[0], "The \"To\" path does not exist.    Please enter");
  EXPECT_EQ(rule_lines(90)[2], "data in its default subdirectory. ");
  EXPECT_EQ(rule_lines(60)[1], "");
  EXPECT_EQ(rule_lines(70)[0], "");
}

class ErrorScreen : public test::TesterTest {
 protected:
  void SetUp() override {
    TesterTest::SetUp();
    draw_main_screen(t().p.screen());
    // Taken after the main screen is drawn, so the later comparisons cover real content under the
    // window and its shadow.
    before = screen().save(Rect{1, 1, 25, 80});
  }
  // Shows the window of a code; returns the screen as it was while the window waited.
  Screen show(int code) {
    Screen during;
    // The step runs when the script reaches it, that is while ERR_SCR waits for a key, so it must
    // come before the key that closes the window. 'q' has no meaning of its own: any key will do.
    term.then([&] { during = screen(); }).keys({'q'});
    ERR_SCR(t(), code);
    return during;
  }
  Screen::Saved before;
};

TEST_F(ErrorScreen, WindowFrameShadowAndFixedTexts) {
  Screen s = show(80);
  EXPECT_EQ(s.at(7, 13).ch, U'╔');
  EXPECT_EQ(s.at(7, 67).ch, U'╗');
  EXPECT_EQ(s.at(17, 13).ch, U'╚');
  EXPECT_EQ(s.at(17, 67).ch, U'╝');
  EXPECT_EQ(s.at(12, 13).ch, U'║');
  EXPECT_EQ(s.at(7, 40).ch, U'═');
  // Frame and inside share one attribute, so the loop covers the whole rectangle, borders
  // included.
  for (int r = 7; r <= 17; ++r)
    for (int c = 13; c <= 67; ++c) ASSERT_EQ(s.at(r, c).attr, 0x2F) << r << "," << c;
  // The shadow lies one row down and one column right of the frame: rows 8 to 18 in column 68, and
  // columns 14 to 68 in row 18.
  for (int r = 8; r <= 18; ++r) EXPECT_EQ(s.at(r, 68).attr, 0x08) << r;
  for (int c = 14; c <= 68; ++c) EXPECT_EQ(s.at(18, c).attr, 0x08) << c;
  // Saved cells run row by row from 0, so row 7, column 68 is at 6 * 80 + 67 = 547.
  EXPECT_EQ(s.at(7, 68).attr, before.cells[6 * 80 + 67].attr);  // no shadow beside the top row
  EXPECT_EQ(s.text(9, 31, 19), "Configuration Error");
  EXPECT_EQ(s.text(16, 32, 17), "Any Key to Return");
  EXPECT_EQ(s.text(24, 2, 76), std::string(76, ' '));  // prompt "clear"
  EXPECT_FALSE(s.cursor.visible);
}

TEST_F(ErrorScreen, LinesAreCentredInFiftyOneColumns) {
  // The text area starts at column 15. This line has 35 characters, which leaves 16 of the 51
  // columns, 8 on either side.
  Screen s80 = show(80);
  EXPECT_EQ(s80.text(11, 15, 51),
            std::string(8, ' ') + "\"From\" and \"To\" cannot be the same." + std::string(8, ' '));
  EXPECT_EQ(s80.text(12, 15, 51), std::string(51, ' '));
  EXPECT_EQ(s80.text(14, 34, 14), "Error Code 80 ");

  Screen s140 = show(140);
  EXPECT_EQ(s140.text(11, 15, 48), "   No \"Transfer Size\" has been selected.  Please");
  // A line a character longer than 51 is shown whole, still inside the frame.
  EXPECT_EQ(s140.text(12, 15, 52), "select a Transfer Size from the \"Setup\" menu option.");
  // 52 characters from column 15 end at column 66, right beside the frame.
  EXPECT_EQ(s140.at(12, 67).ch, U'║');

  Screen s90 = show(90);
  EXPECT_EQ(s90.text(13, 15, 43), std::string(9, ' ') + "data in its default subdirectory." + " ");
}

TEST_F(ErrorScreen, AKeyClosesItAndTheScreenComesBack) {
  show(150);
  // Shows that the key was really taken, not that the window closed by itself.
  EXPECT_TRUE(term.script_done());
  EXPECT_EQ(screen().save(Rect{1, 1, 25, 80}).cells, before.cells);
}

TEST_F(ErrorScreen, CodeZeroShowsNothingAndTakesNoKey) {
  ERR_SCR(t(), 0);  // an empty script would end the test if it waited
  EXPECT_EQ(screen().save(Rect{1, 1, 25, 80}).cells, before.cells);
}

TEST_F(ErrorScreen, RulesPassShowsTheCodeOfAFailedCheck) {
  set_defaults(t().SNC);  // a new configuration: 140
  Screen during;
  term.then([&] { during = screen(); }).keys({key::Enter});
  EXPECT_FALSE(rules_pass(t()));
  EXPECT_EQ(during.text(14, 34, 14), "Error Code 140");

  t().SNC.A_DRVPATH = "C:\\from\\";
  t().SNC.B_DRVPATH = "C:\\to\\";
  // FS_SIZE stays at its default, here as in the rule table: the load file's name is what lifts
  // rule 140.
  t().SNC.FS_NAME = "}@1kb.llf";
  EXPECT_TRUE(rules_pass(t()));  // no key asked for
}

}  // namespace
}  // namespace kr::app
