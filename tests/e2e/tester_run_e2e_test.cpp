// Real runs in a real terminal: the load file moves between real directories mapped to
// drive letters, the run box shows every leg, and nothing is left behind.
#include <signal.h>
#include <sys/stat.h>

#include <sstream>

#include "core/results_record.h"
#include "platform/records/record_file.h"
#include "platform/records/record_header.h"
#include "tests/support/tester_session.h"

namespace kr::test {
namespace {

class Run : public TesterSession {
 protected:
  void SetUp() override {
    TesterSession::SetUp();
    start();
    menu(2);
    ASSERT_TRUE(pty.wait_for_text_at(7, 23, " Transfer From  ")) << pty.dump();
  }
  // Chooses an item of a picker's list; back_in_setup: the choice closes the picker.
  void pick(int item, int choice, bool back_in_setup = true) {
    setup_item(item);
    pty.press("Home");
    for (int i = 1; i < choice; ++i) pty.press("Down");
    pty.press("Enter");
    if (back_in_setup) {
      ASSERT_TRUE(pty.wait_for_text_at(24, 16, "Make selection")) << pty.dump();
    }
  }
  void type_into(int item, const std::string& text, const std::string& label) {
    setup_item(item);
    ASSERT_TRUE(wait_text(label)) << pty.dump();
    enter_text(text);
    ASSERT_TRUE(pty.wait_for_text_at(24, 16, "Make selection")) << pty.dump();
  }
  // Sets a Non-Variable interval (item of the Frequency list), starts Run, Text and waits
  // for the wait after the first sample.
  void run_with_interval(int choice) {
    pick(5, choice, false);
    ASSERT_TRUE(wait_text(" Non-Variable ")) << pty.dump();
    pty.press("Enter");
    ASSERT_TRUE(pty.wait_for_text_at(24, 16, "Make selection")) << pty.dump();
    pty.press("Esc");
    ASSERT_TRUE(pty.wait_for_text_at(24, 36, "Main Menu")) << pty.dump();
    menu(3);
    ASSERT_TRUE(pty.wait_for_text_at(9, 22, " Text  ")) << pty.dump();
    pty.press("Enter");
    ASSERT_TRUE(wait_text("Waiting ... press [ESC] to abort.")) << pty.dump();
  }
  void basic_setup(const std::string& samples) {
    type_into(1, "F:\\", "Transfer From:");
    type_into(2, "T:\\", "Transfer To:");
    pick(3, 1);  // 1 Kb
    type_into(4, samples, "Number of Samples:");
  }
  void run_and_finish() {
    pty.press("Esc");
    ASSERT_TRUE(pty.wait_for_text_at(24, 36, "Main Menu")) << pty.dump();
    menu(3);
    ASSERT_TRUE(pty.wait_for_text_at(9, 22, " Text  ")) << pty.dump();
    pty.press("Enter");
    ASSERT_TRUE(wait_text("Completed.  Press any key to continue...")) << pty.dump();
  }
  std::vector<std::string> files_in(const std::string& rel) const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path() / rel))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  // The samples the run box shows (0 while it shows none).
  int samples_shown() const {
    const std::string s = pty.text(18, 33, 7);
    const size_t digit = s.find_first_not_of(' ');
    if (digit == std::string::npos || s.find_first_not_of("0123456789", digit) != std::string::npos)
      return 0;
    return std::stoi(s.substr(digit));
  }
  // The results file's records on disk, by its length.
  int64_t records_on_disk() const {
    struct stat st {};
    if (::stat((dir.path() / "work/korvalen.dat").c_str(), &st) != 0) return -1;
    return (st.st_size - static_cast<int64_t>(records::header_length)) / 122;
  }
  // Kills the tester outright, starts it again, and reads the results file back as the
  // new tester left it at its start: it opens whole, and its records are samples 1 to n.
  void kill_and_restart(int64_t& whole_records) {
    pty.signal(SIGKILL);
    ASSERT_EQ(pty.wait_exit(), 128 + SIGKILL);
    Pty again;
    start(again);
    RecordFile f((dir.path() / "work/korvalen.dat").string(), app::sno_format());
    ASSERT_TRUE(f.open()) << f.error() << " " << f.error_text();
    whole_records = f.records();
    for (int64_t n = 1; n <= whole_records; ++n) {
      ASSERT_TRUE(f.get(n));
      ASSERT_EQ(app::decode_sno(f).RECNO, n);
    }
  }
};

TEST_F(Run, UniDirectionalRunShowsItsLegsAndLeavesNoCopies) {
  basic_setup("3");
  run_and_finish();
  EXPECT_EQ(pty.text(13, 23, 6), "Source");
  EXPECT_EQ(pty.text(13, 30, 3), ">>>");
  EXPECT_EQ(pty.text(13, 34, 6), "Target");
  EXPECT_EQ(pty.text(18, 22, 7), "Samples");
  EXPECT_EQ(pty.text(18, 33, 7), "      3");
  EXPECT_EQ(pty.attr(14, 25), 0x1F);
  EXPECT_TRUE(files_in("from").empty());
  EXPECT_TRUE(files_in("to").empty());
  pty.press("Space");
  ASSERT_TRUE(pty.wait_for_text_at(24, 36, "Main Menu")) << pty.dump();
  EXPECT_NE(pty.text(23, 72, 8), "        ");  // the run date
}

TEST_F(Run, BiDirectionalRunShowsTheReturnLeg) {
  basic_setup("2");
  pick(7, 2);
  run_and_finish();
  EXPECT_EQ(pty.text(13, 30, 3), "<<<");
  EXPECT_TRUE(files_in("from").empty());
  EXPECT_TRUE(files_in("to").empty());
}

TEST_F(Run, ReadOnlyReadsIntoTheNullDevice) {
  type_into(1, "F:\\", "Transfer From:");
  pick(3, 2);  // 2 Kb
  pick(6, 2);  // Read Only
  type_into(4, "2", "Number of Samples:");
  run_and_finish();
  EXPECT_EQ(pty.text(18, 33, 7), "      2");
  EXPECT_TRUE(files_in("from").empty());
  EXPECT_TRUE(files_in("to").empty());
}

TEST_F(Run, MultiFileRotatesTargetNamesAndRemovesThemAll) {
  basic_setup("5");
  pick(8, 2, false);  // Multiple File Names
  ASSERT_TRUE(wait_text("Number of Target Files:")) << pty.dump();
  enter_text("3");
  ASSERT_TRUE(pty.wait_for_text_at(16, 52, "3 Unique File Names")) << pty.dump();
  run_and_finish();
  EXPECT_TRUE(files_in("to").empty());
  EXPECT_TRUE(files_in("from").empty());
}

TEST_F(Run, AQuitDuringTheWaitKeepsTheRecordsAndRestarts) {
  basic_setup("50");
  run_with_interval(3);  // 10 seconds
  pty.press("Esc");
  ASSERT_TRUE(wait_text("Quit ? (y/n):")) << pty.dump();
  pty.type("y");
  ASSERT_TRUE(pty.wait_for_text_at(24, 36, "Main Menu")) << pty.dump();
  EXPECT_TRUE(files_in("to").empty());
  EXPECT_TRUE(files_in("from").empty());
  EXPECT_FALSE(pty.contains("Quit ?"));
  // The record taken before the quit is there to browse.
  menu(4);
  ASSERT_TRUE(pty.wait_for_text_at(11, 22, " Text  ")) << pty.dump();
  pty.press("Enter");
  ASSERT_TRUE(wait_text("Source to Target")) << pty.dump();
  EXPECT_EQ(pty.text(7, 39, 4), "   1");
  EXPECT_EQ(pty.text(8, 39, 4), "    ");
}

TEST_F(Run, AToLocationThatVanishesShowsTheAccessError) {
  basic_setup("3");  // continuous: no wait between the samples
  pty.press("Esc");
  ASSERT_TRUE(pty.wait_for_text_at(24, 36, "Main Menu")) << pty.dump();
  menu(3);
  ASSERT_TRUE(pty.wait_for_text_at(9, 22, " Text  ")) << pty.dump();
  // A key typed as the run starts holds it after the first sample with the quit question;
  // the To location vanishes while the run waits for the answer. Enter and the key go in
  // one write, so the key is there before the first sample ends.
  pty.type("\rx");
  ASSERT_TRUE(wait_text("Quit ? (y/n):")) << pty.dump();
  std::filesystem::remove_all(dir.path() / "to");
  pty.type("n");
  // Every later sample fails the same way; each failure is answered with Enter. The next
  // one's box follows at once, so the run box's sample count tells them apart.
  int errors = 0;
  while (!pty.contains("Completed.  Press any key to continue...")) {
    ASSERT_TRUE(pty.wait_until(
        [&] {
          return pty.contains("Access Error - Check ARLs") ||
                 pty.contains("Completed.  Press any key to continue...");
        },
        20000))
        << pty.dump();
    if (pty.contains("Access Error - Check ARLs")) {
      ++errors;
      const std::string samples = pty.text(18, 33, 7);
      pty.press("Enter");
      ASSERT_TRUE(pty.wait_until([&] { return pty.text(18, 33, 7) != samples; })) << pty.dump();
    }
  }
  EXPECT_EQ(errors, 2);
  pty.press("Space");
  menu(4);
  ASSERT_TRUE(pty.wait_for_text_at(11, 22, " Text  ")) << pty.dump();
  pty.press("Enter");
  ASSERT_TRUE(wait_text("Source to Target")) << pty.dump();
  EXPECT_NE(pty.text(7, 29, 8), "    0.00");  // the first leg moved the file
  EXPECT_EQ(pty.text(8, 29, 8), "    0.00");  // the failed ones count as nothing
  EXPECT_EQ(pty.text(9, 29, 8), "    0.00");
}

// Run, Graph in the real terminal: the legend, the labels and the points in braille dots,
// and the text screen whole again afterwards.
TEST_F(Run, AGraphRunShowsItsLegendAndPointsAndReturnsToTheMainMenu) {
  basic_setup("3");
  pty.press("Esc");
  ASSERT_TRUE(pty.wait_for_text_at(24, 36, "Main Menu")) << pty.dump();
  menu(3);
  ASSERT_TRUE(pty.wait_for_text_at(10, 22, " Graph ")) << pty.dump();
  pty.press("Down");
  pty.press("Enter");
  ASSERT_TRUE(wait_text("Completed")) << pty.dump();
  EXPECT_TRUE(pty.contains("From   :")) << pty.dump();
  EXPECT_TRUE(pty.contains("F:\\")) << pty.dump();
  EXPECT_TRUE(pty.contains("PgUp= +Y Scale")) << pty.dump();
  // The top Y label stands at the top left. Which level the third sample chose depends on
  // how fast this machine's disk is while other tests run; the levels are tested with a
  // copier of set rates.
  const std::string top = pty.text(1, 1, 4);
  EXPECT_NE(top.find_first_of("0123456789"), std::string::npos) << pty.dump();
  EXPECT_EQ(top.find_first_not_of(" 0123456789"), std::string::npos) << pty.dump();
  int dots = 0;
  for (int r = 1; r <= 18; ++r)
    for (int c = 7; c <= 75; ++c)
      if (pty.unicode(r, c) > U'\u2800' && pty.unicode(r, c) <= U'\u28FF') ++dots;
  EXPECT_GT(dots, 0) << pty.dump();
  EXPECT_TRUE(files_in("from").empty());
  EXPECT_TRUE(files_in("to").empty());
  pty.press("Space");
  ASSERT_TRUE(pty.wait_for_text_at(24, 36, "Main Menu")) << pty.dump();
  EXPECT_FALSE(pty.contains("From   :")) << pty.dump();
}

// Killed outright while it waits between samples, a run leaves every sample it took on disk,
// and the next start reads them back whole.
TEST_F(Run, AKillDuringTheWaitLosesNoSample) {
  basic_setup("5");
  run_with_interval(2);  // 5 seconds: the first sample is taken, the wait has begun
  EXPECT_EQ(records_on_disk(), 1);
  int64_t whole = 0;
  kill_and_restart(whole);
  EXPECT_EQ(whole, 1);
}

// Killed outright during a Continuous run, the results file holds what was written while
// it ran, and the next start reads it back whole. (That a sample is written within a second
// is tested with a fake clock: here the run is waited for, however fast this machine is.)
TEST_F(Run, AKillDuringAContinuousRunLosesNothingWritten) {
  basic_setup("30000");
  pty.press("Esc");
  ASSERT_TRUE(pty.wait_for_text_at(24, 36, "Main Menu")) << pty.dump();
  menu(3);
  ASSERT_TRUE(pty.wait_for_text_at(9, 22, " Text  ")) << pty.dump();
  pty.press("Enter");
  ASSERT_TRUE(pty.wait_until([&] { return samples_shown() >= 20; }, 20000)) << pty.dump();
  const int taken_before = samples_shown();
  // The terminal is read meanwhile, so the run never waits on its output.
  ASSERT_TRUE(pty.wait_until([&] { return records_on_disk() >= taken_before; }, 20000))
      << pty.dump();
  const int taken_last = samples_shown();
  ASSERT_LT(taken_last, 30000) << "the run ended before it was killed";
  int64_t whole = 0;
  kill_and_restart(whole);
  EXPECT_GE(whole, taken_before);
  EXPECT_GT(whole, 0);
}

// A question that stops a Continuous run waits with every record of it on disk: the file
// holds as many while the question stands as once the run has ended, so a kill meanwhile
// would lose none of them.
TEST_F(Run, EverySampleIsOnDiskWhileAQuestionStands) {
  struct Case {
    const char* run;       // the keys that choose the run in the Run pull-down
    const char* ask;       // what brings the question up (a key name, or bytes typed)
    const char* question;  // what it shows
    const char* answer;    // what ends the run (a key name, or bytes typed)
  };
  const Case cases[] = {
      {"Enter", "Esc", "Quit ? (y/n):", "y"},
      {"Down Enter", "Esc", "Quit (Y/N)?", "Y"},
      {"Enter", "\x03", "Ctrl-Break", "Esc"},
  };
  basic_setup("30000");
  pty.press("Esc");
  ASSERT_TRUE(pty.wait_for_text_at(24, 36, "Main Menu")) << pty.dump();
  const auto send = [&](const std::string& what) {
    if (what.size() == 1) {
      pty.type(what);
      return;
    }
    std::istringstream names(what);
    for (std::string name; names >> name;) pty.press(name);
  };
  bool first = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.question);
    const int64_t before = records_on_disk();
    menu(3);
    ASSERT_TRUE(pty.wait_for_text_at(9, 22, " Text  ")) << pty.dump();
    send(c.run);
    if (!first) {
      ASSERT_TRUE(wait_text("Save last results ? (y/n)")) << pty.dump();
      pty.type("n");
    }
    first = false;
    // Running: records come in until the next write, so the file grows past its old length.
    ASSERT_TRUE(pty.wait_until(
        [&] { return records_on_disk() > 20 && records_on_disk() != before; }, 20000))
        << pty.dump();
    send(c.ask);
    ASSERT_TRUE(wait_text(c.question)) << pty.dump();
    const int64_t standing = records_on_disk();
    send(c.answer);
    if (std::string(c.answer) == "Esc") {
      ASSERT_TRUE(pty.wait_exit().has_value());
    } else {
      ASSERT_TRUE(pty.wait_for_text_at(24, 36, "Main Menu")) << pty.dump();
    }
    EXPECT_EQ(standing, records_on_disk());
  }
}

// A working directory whose host path is longer than any DOS path (C: is the host's root
// here): the tester makes its load file there, and the run goes through.
TEST(DeepWorkingDirectory, ARunGoesThrough) {
  TempDir dir;
  for (const char* d : {"from", "to"}) dir.make_dir(d);
  std::filesystem::path deep = dir.path();
  while (deep.string().size() < 300) deep /= std::string(40, 'd');
  std::filesystem::create_directories(deep);
  const std::string root = dir.path().string();
  Pty pty;
  pty.start({KR_KRPROG}, deep.string(), {"KORVALEN_DRIVES=F=" + root + "/from;T=" + root + "/to"});
  ASSERT_TRUE(pty.wait_for_text_at(24, 36, "Main Menu")) << pty.dump();
  const auto item = [&](int n) {
    pty.press("Home");
    for (int i = 1; i < n; ++i) pty.press("Down");
    pty.press("Enter");
  };
  item(2);  // Setup
  ASSERT_TRUE(pty.wait_for_text_at(7, 23, " Transfer From  ")) << pty.dump();
  for (const auto& [n, text] : {std::pair{1, "F:\\"}, std::pair{2, "T:\\"}, std::pair{4, "2"}}) {
    item(n);
    pty.type(text);
    pty.press("Enter");
    ASSERT_TRUE(pty.wait_for_text_at(24, 16, "Make selection")) << pty.dump();
  }
  item(3);  // Transfer Size: 1 Kb
  pty.press("Home");
  pty.press("Enter");
  ASSERT_TRUE(pty.wait_for_text_at(24, 16, "Make selection")) << pty.dump();
  pty.press("Esc");
  ASSERT_TRUE(pty.wait_for_text_at(24, 36, "Main Menu")) << pty.dump();
  item(3);  // Run
  ASSERT_TRUE(pty.wait_for_text_at(9, 22, " Text  ")) << pty.dump();
  pty.press("Enter");
  ASSERT_TRUE(pty.wait_for_text("Completed.  Press any key to continue...")) << pty.dump();
  EXPECT_FALSE(pty.contains("Error Code")) << pty.dump();
  EXPECT_TRUE(std::filesystem::exists(deep / "}@1kb.llf"));
  EXPECT_TRUE(std::filesystem::is_empty(dir.path() / "to"));
  pty.press("Space");
  ASSERT_TRUE(pty.wait_for_text_at(24, 36, "Main Menu")) << pty.dump();
}

}  // namespace
}  // namespace kr::test
