/*
 * Checks the watch on slow copies: THRESHOLD gathers samples into windows, and a full window whose
 * rate is below the limit sounds a tone and starts kr_proc.bat with the rate, the sample number
 * and a running count. Most tests call THRESHOLD directly with made-up seconds; the last goes
 * through DO_IT. The scripts append their arguments to calls.txt, which is then compared, so a
 * call that should not happen shows up as well.
 */
#include "run/threshold.h"

#include <stdlib.h>

#include "run/do_it.h"
#include "tests/support/comma_locale.h"
#include "tests/support/run_fixture.h"

namespace kr::app {
namespace {

// The text is cut and not rounded, so 65.536 gives 65.53. A point left at the end stays, as in
// "1234.", and a whole number gets none.
TEST(RateArgument, FiveCharactersCutFromTheDecimalWithoutTrailingBlanks) {
  const std::pair<double, const char*> cases[] = {
      {65.536, "65.53"},
      {12.3456, "12.34"},
      {1234.5, "1234."},
      {100, "100"},
      {0, "0"},
      {12345.6, "12345"},
      {0.000012, "0.000"},
      {7.5, "7.5"},
      // Today's rates keep their whole digits: cut, 102,400 would read as 10,240.
      {123456.7, "123456"},
      {102400, "102400"},
      {29999999.5, "29999999"},
  };
  for (auto [rate, arg] : cases) EXPECT_EQ(rate_argument(rate), arg) << rate;
}

// A kr_proc.bat that writes its argument count and arguments, one call a line.
class Threshold : public test::RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    // Copied at once, because the setenv below may make the pointer from getenv invalid.
    const char* p = getenv("PATH");
    old_path = p ? p : "";
    std::filesystem::create_directory(path("bin"));
    // With bin alone on PATH no other kr_proc.bat can be found. The scripts use just echo and
    // exit, which are built into the shell.
    setenv("PATH", path("bin").c_str(), 1);
  }
  void TearDown() override {
    // PATH belongs to the whole process, so later tests would otherwise inherit the bin directory.
    setenv("PATH", old_path.c_str(), 1);
    RunTest::TearDown();
  }
  // The tag tells which directory's script ran, and $# shows a missing or split argument. The line
  // is written before the exit, so a failing script leaves one too.
  void script(const std::string& dir, const std::string& tag, int status = 0) {
    write(dir + "/kr_proc.bat", "echo \"" + tag + " $#|$1|$2|$3\" >> " + path("calls.txt") +
                                    "\nexit " + std::to_string(status) + "\n");
  }
  std::vector<std::string> calls() {
    std::vector<std::string> lines;
    std::istringstream in(read("calls.txt"));
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
  }
  void settings(int32_t size, int32_t low_kbs, int32_t window) {
    t().SNC.FS_SIZE = size;
    t().g.cur_low_kbs = low_kbs;
    t().g.cur_thre_max = window;
  }
  int tones_200() {
    int n = 0;
    for (const Console::Sound& s : con.sounds()) n += s.hz == 200 && s.hundredths == 25;
    return n;
  }
  std::string old_path;
};

TEST_F(Threshold, EveryFullWindowBelowTheRateStartsTheScriptWithItsFigures) {
  script("work", "cwd");
  settings(65536, 100, 5);
  // 65,536 bytes in 1 s are 65.536 Kbytes a second, below 100, so windows of 5 notify at samples
  // 5, 10 and 15.
  for (int32_t sample = 1; sample <= 15; ++sample) THRESHOLD(t(), 1.0, false, sample);
  EXPECT_EQ(calls(),
            (std::vector<std::string>{"cwd 3|65.53|5|1", "cwd 3|65.53|10|2", "cwd 3|65.53|15|3"}));
  EXPECT_EQ(tones_200(), 3);
  EXPECT_EQ(term.suspends(), 3);  // the terminal is handed over to the script each time
}

TEST_F(Threshold, TheRateKeepsItsPointUnderACommaLocale) {
  test::CommaDecimalLocale comma;
  if (!comma.active()) GTEST_SKIP() << comma.why_not();
  script("work", "cwd");
  settings(2500, 100, 1);
  THRESHOLD(t(), 1.0, false, 1);
  EXPECT_EQ(calls(), (std::vector<std::string>{"cwd 3|2.5|1|1"}));
}

TEST_F(Threshold, WindowsThatDoNotNotify) {
  script("work", "cwd");
  struct Case {
    const char* what;
    int32_t size, low_kbs, window;
    double seconds;
  } cases[] = {
      {"rate equal to the threshold", 100'000, 100, 2, 1.0},
      {"threshold rate 0", 65536, 0, 2, 1.0},
      {"thresholds off", 65536, 100, 0, 1.0},
      {"window not full", 65536, 100, 7, 1.0},
  };
  for (const Case& c : cases) {
    // Puts the tester's locals back to their defaults, so that no case starts with what the one
    // before left there.
    t().local = Locals{};
    settings(c.size, c.low_kbs, c.window);
    for (int32_t sample = 1; sample <= 6; ++sample) THRESHOLD(t(), c.seconds, false, sample);
    EXPECT_FALSE(exists("calls.txt")) << c.what;
  }
}

// Rates past what LOWKBS holds, in Kbytes of 1,000 bytes: 2,048,000 bytes in 0.02 s are
// 102,400 of them a second.
TEST_F(Threshold, TodaysRatesAreComparedInKbytesOfAThousand) {
  script("work", "cwd");
  // The second case settles the unit: with Kbytes of 1,024 the rate would be 100,000, below the
  // limit of 102,400, and the script would start.
  const struct {
    int32_t low_kbs;
    double seconds;
    std::vector<std::string> calls;
  } cases[] = {
      {110'000, 0.02, {"cwd 3|102400|2|1"}},
      {102'400, 0.02, {}},  // equal is not below
      {30'000'000, 0.001, {"cwd 3|2048000|2|1"}},
      {100'000, 0.02, {}},
  };
  for (const auto& c : cases) {
    // Scripts append, so the lines of the case before must go.
    std::filesystem::remove(path("calls.txt"));
    t().local = Locals{};
    settings(2'048'000, c.low_kbs, 2);
    THRESHOLD(t(), c.seconds, false, 1);
    THRESHOLD(t(), c.seconds, false, 2);
    EXPECT_EQ(exists("calls.txt") ? calls() : std::vector<std::string>{}, c.calls) << c.low_kbs;
  }
}

TEST_F(Threshold, AFailedLegMakesItsWindowsRateZero) {
  script("work", "cwd");
  settings(65536, 10, 3);
  THRESHOLD(t(), 0.001, false, 1);
  // Counted by its time alone, this leg would leave the window at 3 x 65,536 bytes in 0.042 s,
  // about 4,681 Kbytes a second and far above the limit of 10. The failure makes the whole window
  // 0 instead.
  THRESHOLD(t(), 0.04, true, 2);
  THRESHOLD(t(), 0.001, false, 3);
  for (int32_t sample = 4; sample <= 6; ++sample) THRESHOLD(t(), 0.001, false, sample);
  EXPECT_EQ(calls(), std::vector<std::string>{"cwd 3|0|3|1"});  // the next window is fast
}

TEST_F(Threshold, TheCountWrapsAfter255AndTheScriptIsFoundOnThePath) {
  script("bin", "path");
  settings(65536, 100, 1);
  // One below the top of the count, so the next two notifications carry 255 and then 0.
  t().local.notifications = 254;
  THRESHOLD(t(), 1.0, false, 1);
  THRESHOLD(t(), 1.0, false, 2);
  script("work", "cwd");  // the current directory is looked at first
  THRESHOLD(t(), 1.0, false, 3);
  EXPECT_EQ(calls(), (std::vector<std::string>{"path 3|65.53|1|255", "path 3|65.53|2|0",
                                               "cwd 3|65.53|3|1"}));
}

TEST_F(Threshold, AMissingOrFailingScriptNeverStopsTheRun) {
  settings(65536, 100, 1);
  // The tone and the count do not depend on the script: this notification is number 1 though
  // nothing ran, so the first call logged below carries 2.
  THRESHOLD(t(), 1.0, false, 1);  // no kr_proc.bat anywhere
  EXPECT_EQ(term.suspends(), 0);
  script("work", "failing", 3);
  THRESHOLD(t(), 1.0, false, 2);
  THRESHOLD(t(), 1.0, false, 3);
  EXPECT_EQ(calls(), (std::vector<std::string>{"failing 3|65.53|2|2", "failing 3|65.53|3|3"}));
  EXPECT_EQ(tones_200(), 3);
}

TEST_F(Threshold, ARunCountsOnlyOutboundLegs) {
  script("work", "cwd");
  configure({.direct = 1, .iterations = 4, .low_kbs = 100, .thre_max = 2, .size = 65536});
  // Durations alternate between outbound and return legs. With both counted, a pair would be
  // 131,072 bytes in 1.01 s, about 130 Kbytes a second, and the limit of 100 would not notify.
  copier->durations_ms = {1000, 10};  // fast return legs would lift the average
  end_key();
  DO_IT(t());
  EXPECT_EQ(copier->calls.size(), 8u);
  EXPECT_EQ(calls(), (std::vector<std::string>{"cwd 3|65.53|2|1", "cwd 3|65.53|4|2"}));
}

}  // namespace
}  // namespace kr::app
