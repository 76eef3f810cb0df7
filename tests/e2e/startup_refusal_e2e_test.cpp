// Start-up that cannot work: the program says why in one line and ends with status 1,
// before it takes over the terminal.
#include "tests/support/tester_session.h"

namespace kr::test {
namespace {

class StartupRefusal : public TesterSession {};

TEST_F(StartupRefusal, AMalformedDriveEntryNamesItselfAndEndsWithStatusOne) {
  const std::string missing = (dir.path() / "none").string();
  struct Case {
    std::string drives, line;
  } cases[] = {
      {"N=relative/dir",
       "krprog: KORVALEN_DRIVES entry \"N=relative/dir\": the directory must be an absolute path"},
      {"T=" + missing,
       "krprog: KORVALEN_DRIVES entry \"T=" + missing + "\": there is no such directory"},
  };
  for (const Case& c : cases) {
    Pty p;
    p.start({KR_KRPROG}, (dir.path() / "work").string(), {"KORVALEN_DRIVES=" + c.drives});
    EXPECT_EQ(p.wait_exit(), 1) << c.drives;
    p.wait_until([] { return true; }, 200);
    // A line longer than the terminal is wide continues on the next row.
    const std::string shown = p.text(1) + p.text(2);
    EXPECT_EQ(shown.substr(0, c.line.size()), c.line) << p.dump();
    EXPECT_EQ(shown.find_first_not_of(' ', c.line.size()), std::string::npos) << p.dump();
    EXPECT_EQ(p.text(3), std::string(80, ' ')) << p.dump();
    EXPECT_FALSE(p.alternate_screen());
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "work" / "krconfig.dat"));
  }
}

}  // namespace
}  // namespace kr::test
