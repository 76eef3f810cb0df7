/*
 * Puts whole runs through DO_IT on a scripted terminal, a fake clock and a copier that notes its
 * calls, then compares the legs, the stored records, the screen and the directories left behind. A
 * test configures the run, sets up the copier and queues the keys before DO_IT, since the call
 * returns only when the run is over. What the run box shows is caught by hooks, before a copy or
 * at a pause in the key script, because the box is gone by then.
 */
#include "run/do_it.h"
#include "run/targets.h"
#include "tests/support/run_fixture.h"

namespace kr::app {
namespace {

// Real runs between real directories: the files each mode writes, the records, the box.
class RunModes : public test::RunTest {
 protected:
  struct Seen {
    std::string marker, time, etr, samples, prompt;
  };
  // What the run box and the prompt show when the run asks for its last key.
  void seen_at_end() {
    // The pause outlasts the run, so the callback sees the finished box just before Enter closes
    // it. It comes to 2,592,000,000 ms, more than a signed 32-bit number holds, hence the int64_t.
    term.pause_ms(int64_t{30} * 24 * 3600 * 1000).then([this] {
      seen = {text(13, 30, 3), text(16, 29, 11), text(17, 29, 11), text(18, 29, 11), prompt()};
    });
    term.keys({key::Enter});
  }
  Seen seen;
};

struct ModeCase {
  const char* what;
  test::RunSetup setup;
  std::vector<std::pair<std::string, std::string>> legs;
  const char* last_marker;
};

TEST_F(RunModes, EveryModeCopiesWhereItShouldAndLeavesNothingBehind) {
  const std::string src = "C:\\from\\}@1kb.llf", copy = "C:\\to\\}@1kb.llf";
  const ModeCase cases[] = {
      {"read/write uni", {.iterations = 2}, {{src, copy}, {src, copy}}, ">>>"},
      {"read/write bi",
       {.direct = 1, .iterations = 2},
       {{src, copy}, {copy, src}, {src, copy}, {copy, src}},
       "<<<"},
      {"read only",
       {.read_write = 0, .iterations = 2, .to = "NUL"},
       {{src, "NUL"}, {src, "NUL"}},
       ">>>"},
      {"multi-file",
       {.fill_cache = 1, .iterations = 5, .cache_hits = 3, .to = "N:\\"},
       {{src, "N:\\}@1kb.1"},
        {src, "N:\\}@1kb.2"},
        {src, "N:\\}@1kb.3"},
        {src, "N:\\}@1kb.1"},
        {src, "N:\\}@1kb.2"}},
       ">>>"},
      {"multi-file without a count of names",
       {.fill_cache = 1, .iterations = 2, .to = "N:\\"},
       {{src, "N:\\}@1kb.llf"}, {src, "N:\\}@1kb.llf"}},
       ">>>"},
  };
  for (const ModeCase& c : cases) {
    configure(c.setup);
    copier->calls.clear();
    copier->real = true;
    // A duration of 0 is counted as 0.04 s, so 1 KB gives 1 / 0.04 = 25 in the records and the
    // box.
    copier->durations_ms = {0};
    std::vector<std::vector<std::string>> to_during;
    copier->before = [&](size_t) { to_during.push_back(files_in("to")); };
    seen_at_end();
    // Read before the run, because the long pause in seen_at_end moves the clock past the day
    // RUN_DATE must hold.
    const int32_t run_day = clock.today();
    DO_IT(t());

    std::vector<std::pair<std::string, std::string>> legs;
    for (const auto& call : copier->calls) legs.emplace_back(call.from, call.to);
    EXPECT_EQ(legs, c.legs) << c.what;
    std::vector<SnoRecord> r = records();
    // One record a sample, not a leg: the two-way case makes four copies but two records, with the
    // return leg's rate in R_KBSEC.
    ASSERT_EQ(r.size(), static_cast<size_t>(c.setup.iterations)) << c.what;
    for (size_t i = 0; i < r.size(); ++i) {
      EXPECT_EQ(r[i].RECNO, static_cast<int16_t>(i + 1));
      EXPECT_DOUBLE_EQ(r[i].W_HOWLONG, 0.04);  // no time passed on the fake clock
      EXPECT_DOUBLE_EQ(r[i].W_KBSEC, 25.0);
      EXPECT_DOUBLE_EQ(r[i].R_KBSEC, c.setup.direct ? 25.0 : 0.0) << c.what;
    }
    EXPECT_EQ(seen.marker, c.last_marker) << c.what;
    EXPECT_EQ(seen.time, "       0.04");
    EXPECT_EQ(seen.etr, "      25.00");
    EXPECT_EQ(seen.samples, std::string(10, ' ') + std::to_string(c.setup.iterations));
    EXPECT_EQ(seen.prompt, centred("Completed.  Press any key to continue...", 76));
    // The copies were really made, and every one is gone at the end.
    if (c.setup.cache_hits) {
      // This listing was taken before the fifth copy, when copies 1 to 3 had made the three names
      // and copy 4 had written .1 again.
      EXPECT_EQ(to_during.back(), (std::vector<std::string>{"}@1kb.1", "}@1kb.2", "}@1kb.3"}));
    }
    EXPECT_TRUE(files_in("to").empty()) << c.what;
    EXPECT_TRUE(files_in("from").empty()) << c.what;
    EXPECT_EQ(prompt(), centred("Main Menu", 76));
    EXPECT_EQ(text(13, 23, 6), "      ");  // the run box is gone
    EXPECT_FALSE(exits.has("run"));
    SncRecord cfg = stored_config();
    EXPECT_EQ(cfg.RESULTS_NAME, "new");
    EXPECT_EQ(cfg.RUN_DATE, run_day);
    EXPECT_EQ(cfg.ACT_ITERS, c.setup.iterations);
  }
}

TEST_F(RunModes, MultiFileNamesComeFromTheTargetNameNotTheFirstFullStopOfThePath) {
  std::filesystem::create_directory(path("v1.1"));
  write("v1.2", "not the run's");
  write("v1.3", "not the run's");
  configure({.fill_cache = 1, .iterations = 4, .cache_hits = 3, .to = "C:\\v1.1\\"});
  copier->real = true;
  end_key();
  DO_IT(t());
  EXPECT_EQ(copier->calls.back().to, "C:\\v1.1\\}@1kb.1");
  EXPECT_TRUE(files_in("v1.1").empty());
  EXPECT_EQ(read("v1.2"), "not the run's");
  EXPECT_EQ(read("v1.3"), "not the run's");
}

TEST_F(RunModes, WhileACopyRunsTheTerminalShowsTheBoxAndTheRunningPrompt) {
  configure({.direct = 1, .iterations = 2, .intervals = 10});
  std::vector<std::string> shown;  // prompt, label, marker and samples at each copy
  copier->before = [&](size_t) {
    const Screen& s = term.shown();  // what the user sees, not only the cell buffer
    shown.push_back(s.text(24, 2, 76) + "|" + s.text(13, 23, 6) + "|" + s.text(13, 30, 3) + "|" +
                    s.text(18, 33, 7));
  };
  end_key();
  DO_IT(t());
  const std::string running = centred("Running ... press [ESC] to abort.", 76) + "|Source|";
  // The hook runs before its copy and so sees what the previous leg left: nothing at first, then
  // >>> and 1 after the first outbound leg, <<< after its return. The count rises with the
  // outbound leg.
  EXPECT_EQ(shown, (std::vector<std::string>{running + "   |       ", running + ">>>|      1",
                                             running + "<<<|      1", running + ">>>|      2"}));
}

TEST_F(RunModes, NoSamplesEndsAtOnce) {
  configure({.iterations = 0});
  seen_at_end();
  DO_IT(t());
  EXPECT_TRUE(copier->calls.empty());
  EXPECT_TRUE(records().empty());
  EXPECT_EQ(stored_config().ACT_ITERS, 0);
  EXPECT_EQ(seen.prompt, centred("Completed.  Press any key to continue...", 76));
  // Calling back() on an empty list is undefined, so the test must stop here if no tone was made.
  ASSERT_FALSE(con.sounds().empty());
  EXPECT_EQ(con.sounds().back().hz, 250);
  EXPECT_EQ(con.sounds().back().hundredths, 75);
}

TEST_F(RunModes, LegsAreTimedToTheMillisecondAndAcrossMidnight) {
  struct Case {
    int32_t start;
    int64_t ms;
    double seconds, etr;
    int32_t finish;
  } cases[] = {
      {clock_value_of(10, 0), 0, 0.04, 25.0, clock_value_of(10, 0)},
      {clock_value_of(10, 0), 3, 0.003, 1.0 / 0.003, clock_value_of(10, 0)},
      {clock_value_of(23, 59, 59), 2000, 2.0, 0.5, 101},
  };
  // In the second case 3 ms is too short to move a clock of hundredths, yet the record keeps 0.003
  // s. In the third, 2 s after 23:59:59 is 00:00:01, stored as 101 because midnight counts as 1.
  // The finish is then smaller than the start, so the duration cannot be taken from their
  // difference.
  for (const Case& c : cases) {
    clock.set(clock.today(), c.start);
    configure({.iterations = 1});
    copier->durations_ms = {c.ms};
    end_key();
    DO_IT(t());
    std::vector<SnoRecord> r = records();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].W_START, c.start);
    EXPECT_EQ(r[0].W_FINISH, c.finish);
    EXPECT_DOUBLE_EQ(r[0].W_HOWLONG, c.seconds);
    EXPECT_NEAR(r[0].W_KBSEC, c.etr, 1e-9);
  }
}

TEST(RunTargets, BaseAndNumberedNames) {
  EXPECT_EQ(multi_file_stem("N:\\}@1kb.llf"), "N:\\}@1kb.");
  EXPECT_EQ(multi_file_stem("C:\\v1.1\\}@64kb.llf   "), "C:\\v1.1\\}@64kb.");
  EXPECT_EQ(numbered_target("C:\\v1.1\\}@64kb.", 12), "C:\\v1.1\\}@64kb.12");
}

}  // namespace
}  // namespace kr::app
