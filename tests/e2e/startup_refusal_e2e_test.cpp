// Start-up that cannot work: the program says why in one line and ends with status 1,
// before it takes over the terminal.
#include "platform/screen/attr.h"
#include "tests/support/tester_session.h"

namespace kr::test {
namespace {

// What the program was started with, and the one line it must answer with.
struct Refusal {
  std::vector<std::string> argv, env;
  std::string line;
};

class StartupRefusal : public TesterSession {
 protected:
  void expect_refused(const Refusal& c) {
    Pty p;
    p.start(c.argv, (dir.path() / "work").string(), c.env);
    EXPECT_EQ(p.wait_exit(), 1) << c.line;
    p.wait_until([] { return true; }, 200);
    // A line longer than the terminal is wide continues on the next row.
    const std::string shown = p.text(1) + p.text(2);
    EXPECT_EQ(shown.substr(0, c.line.size()), c.line) << p.dump();
    EXPECT_EQ(shown.find_first_not_of(' ', c.line.size()), std::string::npos) << p.dump();
    EXPECT_EQ(p.text(3), std::string(80, ' ')) << p.dump();
    EXPECT_FALSE(p.alternate_screen()) << c.line;
    EXPECT_TRUE(p.line_mode()) << c.line;
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "work" / "krconfig.dat")) << c.line;
  }
};

TEST_F(StartupRefusal, AMalformedDriveEntryNamesItselfAndEndsWithStatusOne) {
  const std::string missing = (dir.path() / "none").string();
  const Refusal cases[] = {
      {{KR_KRPROG},
       {"KORVALEN_DRIVES=N=relative/dir"},
       "krprog: KORVALEN_DRIVES entry \"N=relative/dir\": the directory must be an absolute path"},
      {{KR_KRPROG},
       {"KORVALEN_DRIVES=T=" + missing},
       "krprog: KORVALEN_DRIVES entry \"T=" + missing + "\": there is no such directory"},
      {{KR_KRLOAD},
       {"KORVALEN_DRIVES=F=/etc/passwd"},
       "krload: KORVALEN_DRIVES entry \"F=/etc/passwd\": it is not a directory"},
      {{KR_KRLOAD},
       {"KORVALEN_DRIVES=F=/tmp;F=/"},
       "krload: KORVALEN_DRIVES entry \"F=/\": drive F: is mapped by an earlier entry already"},
  };
  for (const Refusal& c : cases) expect_refused(c);
}

TEST_F(StartupRefusal, ATerminalItCannotDrawOnIsNamedAndEndsWithStatusOne) {
  const Refusal cases[] = {
      {{KR_KRPROG}, {"-TERM"}, "krprog: TERM is not set, so the terminal type is unknown"},
      {{KR_KRPROG}, {"TERM=nosuchterm"}, "krprog: the terminal type \"nosuchterm\" is unknown"},
      {{KR_KRPROG}, {"TERM=dumb"}, "krprog: the terminal \"dumb\" cannot move its cursor"},
      {{"/bin/sh", "-c", std::string(KR_KRPROG) + " </dev/null"},
       {},
       "krprog: the program needs a terminal on its input and output"},
  };
  for (const Refusal& c : cases) expect_refused(c);
}

// Without colours the selection bars are told from the items by reverse video.
TEST_F(StartupRefusal, ATerminalWithoutColoursShowsTheBarsInReverse) {
  pty.start({KR_KRPROG}, (dir.path() / "work").string(), {drives(), "TERM=vt100"});
  ASSERT_TRUE(pty.wait_for_text_at(24, 36, "Main Menu")) << pty.dump();
  EXPECT_NE(bg_of(pty.attr(5, 6)), pc::black) << "the bar on File";
  EXPECT_EQ(bg_of(pty.attr(7, 6)), pc::black) << "Setup beside it";
  keys({"Down", "Enter"});
  ASSERT_TRUE(pty.wait_for_text("Transfer From")) << pty.dump();
  int bar_row = 0;
  for (int row = 5; row <= 20; ++row)
    if (pty.text(row).find("Transfer From") != std::string::npos) bar_row = row;
  ASSERT_GT(bar_row, 0);
  const int col = static_cast<int>(pty.text(bar_row).find("Transfer From")) + 1;
  EXPECT_NE(bg_of(pty.attr(bar_row, col)), pc::black) << pty.dump();
  EXPECT_EQ(bg_of(pty.attr(bar_row + 1, col)), pc::black) << pty.dump();
}

}  // namespace
}  // namespace kr::test
