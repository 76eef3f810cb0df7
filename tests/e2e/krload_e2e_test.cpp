// krload in a real terminal: its main screen, a whole run between real directories, the
// quit that loses the setup, the lock it keeps beside a tester in the same directory, and
// what it leaves behind on every way out, a kill included.
#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/tester_session.h"

namespace kr::test {
namespace {

class KrloadSession : public TesterSession {
 protected:
  void start_krload(Pty& p) {
    p.start({KR_KRLOAD}, (dir.path() / "work").string(), {drives()});
    ASSERT_TRUE(p.wait_for_text_at(24, 36, "Main Menu")) << p.dump();
  }
  // Opens main menu item n (1 Setup, 2 Run, 3 Exit).
  void krload_menu(int n) { menu(n); }
  void setup_back() { ASSERT_TRUE(pty.wait_for_text_at(24, 16, "Make selection")) << pty.dump(); }
  void type_into(int item, const std::string& text, const std::string& label) {
    setup_item(item);
    ASSERT_TRUE(wait_text(label)) << pty.dump();
    enter_text(text);
    setup_back();
  }
  // From F:\ to T:\, 2 Kb, a number of samples and a Frequency item (Non-Variable when it
  // asks).
  void set_up(const std::string& samples, int frequency) {
    krload_menu(1);
    ASSERT_TRUE(pty.wait_for_text_at(5, 23, " Transfer From  ")) << pty.dump();
    type_into(1, "F:\\", "Transfer From:");
    type_into(2, "T:\\", "Transfer To:");
    setup_item(3);
    ASSERT_TRUE(wait_text("2048 Kb")) << pty.dump();
    pty.press("Down");
    pty.press("Enter");
    setup_back();
    type_into(4, samples, "Number of Samples:");
    setup_item(5);
    ASSERT_TRUE(wait_text(" Continuous ")) << pty.dump();
    for (int i = 1; i < frequency; ++i) pty.press("Down");
    pty.press("Enter");
    if (frequency > 1) {
      ASSERT_TRUE(wait_text(" Non-Variable ")) << pty.dump();
      pty.press("Down");
      pty.press("Enter");
    }
    setup_back();
    pty.press("Esc");
    ASSERT_TRUE(pty.wait_for_text_at(24, 36, "Main Menu")) << pty.dump();
  }
  std::vector<std::string> files_in(const std::string& rel) const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path() / rel))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  // Setup, Transfer Size, 2 Kb: the load file alone.
  void choose_a_size() {
    krload_menu(1);
    ASSERT_TRUE(pty.wait_for_text_at(5, 23, " Transfer From  ")) << pty.dump();
    setup_item(3);
    ASSERT_TRUE(wait_text("2048 Kb")) << pty.dump();
    keys({"Down", "Enter"});
    setup_back();
    pty.press("Esc");
    ASSERT_TRUE(pty.wait_for_text_at(24, 36, "Main Menu")) << pty.dump();
  }
  // Runs with 5 seconds between samples until the first wait: the load file, its copy at
  // the From location and the first sample's copy at the To location are there.
  void run_to_the_first_wait() {
    set_up("50", 2);
    krload_menu(2);
    ASSERT_TRUE(wait_text("Waiting ... press [ESC] to abort.")) << pty.dump();
  }
  std::vector<std::string> load_files(const std::string& rel) const {
    std::vector<std::string> names = files_in(rel);
    std::erase_if(names, [](const std::string& n) { return !n.starts_with("}@"); });
    return names;
  }
};

TEST_F(KrloadSession, TheMainScreenIsKorvapumps) {
  start_krload(pty);
  EXPECT_EQ(pty.text(1, 37, 9), "Korvapump");
  EXPECT_EQ(pty.attr(1, 37), 0x1E);
  EXPECT_EQ(pty.text(2, 68, 11), "Version 1.0");
  for (auto [row, col] : {std::pair{2, 1}, {2, 68}, {3, 30}, {12, 25}, {21, 40}})
    EXPECT_EQ(pty.attr(row, col), 0x1F) << row << "," << col;
  EXPECT_EQ(pty.text(5, 5, 12), " Setup      ");
  EXPECT_EQ(pty.attr(5, 5), 0x4F);  // the selection bar
  EXPECT_EQ(pty.text(7, 5, 12), " Run        ");
  EXPECT_EQ(pty.text(9, 5, 12), " Exit       ");
  EXPECT_EQ(pty.unicode(10, 3), U'╚');  // the menu box ends at row 10
  EXPECT_EQ(pty.attr(10, 19), 0x08);    // with its shadow
  EXPECT_EQ(pty.attr(11, 19), 0x08);
  EXPECT_EQ(pty.text(10, 66, 9), "KiloBytes");
  EXPECT_EQ(pty.text(18, 41, 9), "         ");  // no Threshold row
  EXPECT_EQ(pty.text(17, 52, 3), "Off");
  for (int col : {1, 40, 79}) EXPECT_EQ(pty.attr(23, col), 0x13) << col;
  EXPECT_FALSE(pty.contains("File Name:"));
  EXPECT_FALSE(pty.contains("Run Date:"));
  EXPECT_EQ(pty.attr(24, 2), 0x4F);
  for (int col : {2, 76}) EXPECT_EQ(pty.attr(25, col), 0x17) << col;
  EXPECT_FALSE(exists("work/korvalen.dat"));
  EXPECT_EQ(read("work/krload.dat").size(), 48u + 112u);

  pty.press("Esc");  // beeps and stays
  krload_menu(3);
  EXPECT_EQ(pty.wait_exit(), 0);
}

TEST_F(KrloadSession, ARunCopiesItsSamplesKeepsNoResultsAndLeavesNothingBehind) {
  start_krload(pty);
  set_up("3", 1);
  EXPECT_EQ(pty.text(10, 56, 9), "        2");
  const std::vector<std::string> made = load_files("work");
  ASSERT_EQ(made.size(), 1u);
  // "}@", six digits from 100000, ".llf"
  EXPECT_EQ(made[0].size(), 12u) << made[0];
  EXPECT_TRUE(made[0][2] >= '1' && made[0].find_first_not_of("0123456789", 2) == 8) << made[0];
  EXPECT_TRUE(made[0].ends_with(".llf")) << made[0];
  EXPECT_EQ(read("work/" + made[0]).size(), 2048u);

  krload_menu(2);
  ASSERT_TRUE(wait_text("Completed.  Press any key to continue...")) << pty.dump();
  EXPECT_EQ(pty.text(18, 33, 7), "      3");  // Samples in the run box
  EXPECT_TRUE(load_files("from").empty());
  EXPECT_TRUE(load_files("to").empty());
  pty.press("Space");
  ASSERT_TRUE(pty.wait_for_text_at(24, 36, "Main Menu")) << pty.dump();
  EXPECT_FALSE(exists("work/korvalen.dat"));

  krload_menu(3);
  EXPECT_EQ(pty.wait_exit(), 0);
  EXPECT_TRUE(load_files("work").empty());
}

TEST_F(KrloadSession, QuittingDuringAWaitStartsAgainWithAnEmptySetup) {
  start_krload(pty);
  set_up("5", 2);  // 5 seconds between samples
  krload_menu(2);
  ASSERT_TRUE(wait_text("Waiting ... press [ESC] to abort.")) << pty.dump();
  pty.type("x");
  ASSERT_TRUE(wait_text("Quit ? (y/n):")) << pty.dump();
  pty.type("y");
  ASSERT_TRUE(pty.wait_for_text_at(24, 36, "Main Menu")) << pty.dump();
  EXPECT_EQ(pty.text(7, 46, 3), "   ");  // no From location any more
  EXPECT_EQ(pty.text(10, 56, 9), "        0");
  EXPECT_TRUE(load_files("work").empty());
  EXPECT_TRUE(load_files("from").empty());
  EXPECT_TRUE(load_files("to").empty());
  krload_menu(3);
  EXPECT_EQ(pty.wait_exit(), 0);
}

TEST_F(KrloadSession, ASecondKrloadInTheDirectoryIsRefusedWhileATesterStarts) {
  start_krload(pty);
  Pty second;
  second.start({KR_KRLOAD}, (dir.path() / "work").string(), {drives()});
  ASSERT_TRUE(second.wait_for_text("Cannot open krload - Error: Files In Use")) << second.dump();
  second.press("Esc");  // the stop box's way out
  EXPECT_EQ(second.wait_exit(), 1);

  Pty tester;
  start(tester);
  EXPECT_EQ(tester.text(1, 37, 8), "Korvalen");
  tester.press("Home");
  for (int i = 1; i < 5; ++i) tester.press("Down");
  tester.press("Enter");
  EXPECT_EQ(tester.wait_exit(), 0);
  krload_menu(3);
  EXPECT_EQ(pty.wait_exit(), 0);
}

// SIGTERM, SIGHUP and Ctrl-Break then Esc, at the main menu and during a run: the
// orderly exit removes the load file and the run's copies, and gives the terminal back.
enum class WayOut { sigterm, sighup, ctrl_break_esc };
struct WayOutCase {
  WayOut way;
  bool running;
};
void PrintTo(const WayOutCase& c, std::ostream* os) {
  const char* names[] = {"SIGTERM", "SIGHUP", "Ctrl-Break, then Esc"};
  *os << names[static_cast<int>(c.way)] << (c.running ? " during a run" : " at the menu");
}

class KrloadWayOut : public KrloadSession, public testing::WithParamInterface<WayOutCase> {};

TEST_P(KrloadWayOut, LeavesNoLoadFileNorCopy) {
  const WayOutCase& c = GetParam();
  start_krload(pty);
  if (c.running) {
    run_to_the_first_wait();
  } else {
    choose_a_size();
  }
  ASSERT_EQ(load_files("work").size(), 1u);
  EXPECT_EQ(load_files("from").size(), c.running ? 1u : 0u);
  EXPECT_EQ(load_files("to").size(), c.running ? 1u : 0u);
  switch (c.way) {
    case WayOut::sigterm:
      pty.signal(SIGTERM);
      break;
    case WayOut::sighup:
      pty.signal(SIGHUP);
      break;
    case WayOut::ctrl_break_esc:
      pty.press("Ctrl-C");
      ASSERT_TRUE(wait_text("Press Esc to quit program, Enter to continue")) << pty.dump();
      pty.press("Esc");
      break;
  }
  EXPECT_EQ(pty.wait_exit(), 1);
  EXPECT_TRUE(load_files("work").empty());
  EXPECT_TRUE(load_files("from").empty());
  EXPECT_TRUE(load_files("to").empty());
  EXPECT_TRUE(pty.line_mode());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, KrloadWayOut,
    testing::Values(WayOutCase{WayOut::sigterm, false}, WayOutCase{WayOut::sighup, false},
                    WayOutCase{WayOut::ctrl_break_esc, false}, WayOutCase{WayOut::sigterm, true},
                    WayOutCase{WayOut::sighup, true}, WayOutCase{WayOut::ctrl_break_esc, true}));

// Killed during a run, krload leaves its load file and both copies; its next start in that
// directory removes them before it makes its setup afresh, and leaves another krload's
// copy at the shared To location alone.
TEST_F(KrloadSession, AKilledKrloadsFilesGoWithItsNextStart) {
  start_krload(pty);
  run_to_the_first_wait();
  const std::vector<std::string> made = load_files("work");
  ASSERT_EQ(made.size(), 1u);
  const std::string other = made[0] == "}@111111.llf" ? "}@222222.llf" : "}@111111.llf";
  std::ofstream(dir.path() / "to" / other, std::ios::binary) << read("work/" + made[0]);
  pty.signal(SIGKILL);
  EXPECT_EQ(pty.wait_exit(), 128 + SIGKILL);
  EXPECT_EQ(load_files("work"), made);
  EXPECT_EQ(load_files("from"), made);
  EXPECT_EQ(load_files("to"),
            (std::vector<std::string>{std::min(made[0], other), std::max(made[0], other)}));

  Pty next;
  start_krload(next);
  EXPECT_TRUE(load_files("work").empty());
  EXPECT_TRUE(load_files("from").empty());
  EXPECT_EQ(load_files("to"), std::vector<std::string>{other});
  EXPECT_EQ(next.text(10, 56, 9), "        0");  // the setup begins afresh all the same
  next.press("Home");
  next.press("Down");
  next.press("Down");
  next.press("Enter");
  EXPECT_EQ(next.wait_exit(), 0);
}

}  // namespace
}  // namespace kr::test
