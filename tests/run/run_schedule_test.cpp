/*
 * Checks when samples start and what ends a run: a scheduled start, the interval with its random
 * offset, midnight, a scheduled end and the largest sample number. The schedule is put into the
 * tester's g fields after configure, and DO_IT then passes the waiting time on the fake clock, so
 * a start or a gap can be compared to the hundredth of a second. Since a run moves that clock,
 * tests with several runs set it back or compare differences.
 */
#include "run/schedule.h"

#include "run/do_it.h"
#include "run/graph_run.h"
#include "run/run_clock.h"
#include "tests/support/run_fixture.h"

namespace kr::app {
namespace {

class RunSchedule : public test::RunTest {
 protected:
  // Taken once when the fixture is made, so it stays the first day while the clock moves on.
  int32_t today = clock.today();
};

int32_t at(int h, int m, int s = 0) {
  return clock_value_of(h, m, s);
}

TEST_F(RunSchedule, TheFirstSampleWaitsForTheScheduledStart) {
  struct Case {
    const char* what;
    int date_offset;
    int32_t start;
    int expected_day_offset;
    int32_t expected_start;
  } cases[] = {
      {"later today", 0, at(10, 5), 0, at(10, 5)},
      {"time passed today", 0, at(9, 0), 0, at(10, 0)},
      {"tomorrow, earlier time", 1, at(9, 0), 1, at(9, 0)},
      {"in two days", 2, at(11, 30), 2, at(11, 30)},
      {"date passed: the time alone", -1, at(11, 0), 0, at(11, 0)},
  };
  for (const Case& c : cases) {
    // The case before may have left the clock up to two days ahead. All cases assume 10:00: a
    // start at 9:00 today has passed and the run begins at once, while 11:00 yesterday still waits
    // for 11:00 today.
    clock.set(today, at(10, 0));
    configure({.iterations = 1});
    copier->calls.clear();
    t().g.start_date = today + c.date_offset;
    t().g.start_time = c.start;
    end_key();
    DO_IT(t());
    ASSERT_EQ(copier->calls.size(), 1u) << c.what;
    EXPECT_EQ(copier->calls[0].day, today + c.expected_day_offset) << c.what;
    EXPECT_EQ(copier->calls[0].start, c.expected_start) << c.what;
  }
}

TEST_F(RunSchedule, TheWaitShowsTheStartAndTheTimeAsItPasses) {
  configure({.iterations = 1});
  t().g.start_date = today;
  t().g.start_time = at(10, 5);
  std::vector<std::string> shown;
  term.pause_ms(90'000).then([&] { shown.push_back(prompt()); });
  // Pauses add up: the looks fall at 10:01:30 and 10:03:30, and the prompt drops the seconds.
  term.pause_ms(120'000).then([&] { shown.push_back(prompt()); });
  end_key();
  DO_IT(t());
  EXPECT_EQ(
      shown,
      (std::vector<std::string>{
          centred("Scheduled to start 12/20/26 at 10:05AM --- Currently 12/20/26 10:01AM", 76),
          centred("Scheduled to start 12/20/26 at 10:05AM --- Currently 12/20/26 10:03AM", 76)}));
}

TEST_F(RunSchedule, ScheduledEndReplacesTheSampleCountAndStopsAtTheFirstSampleAfterIt) {
  configure({.iterations = 5, .intervals = 10});
  t().g.end_date = today;
  t().g.end_time = at(10, 0, 30);
  end_key();
  DO_IT(t());
  // Samples start at 10:00:00, 10:00:11 and 10:00:22; the next would start at 10:00:33.
  std::vector<SnoRecord> r = records();
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[2].W_START, at(10, 0, 22));
  SncRecord c = stored_config();
  // The 5 samples configured are replaced in the stored settings too; ACT_ITERS tells how many
  // were made.
  EXPECT_EQ(c.ITERATIONS, 1'000'000);
  EXPECT_EQ(c.ACT_ITERS, 3);
}

TEST_F(RunSchedule, TheEndNeedsBothDateAndTime) {
  struct Case {
    int date_offset;
    int32_t end;
    bool reached;
  } cases[] = {
      {0, at(9, 0), true},  {0, at(10, 0), true},   {0, at(10, 0, 1), false},
      {-1, at(9, 0), true}, {-1, at(11, 0), false},  // the time must have come as well
      {1, at(9, 0), false},
  };
  // The clock stands at 10:00 throughout. An end at exactly 10:00 counts as reached, one second
  // later does not.
  for (const Case& c : cases) {
    t().g.end_date = today + c.date_offset;
    t().g.end_time = c.end;
    EXPECT_EQ(scheduled_end_reached(t()), c.reached) << c.date_offset << " " << c.end;
  }
}

TEST_F(RunSchedule, AWaitPastMidnightStartsAfreshAfterIt) {
  // The text run and the graph run alike.
  for (void (*run)(app::Tester&) : {&app::DO_IT, &app::G_DO_IT}) {
    clock.set(today, at(23, 59, 50));
    configure({.iterations = 2, .intervals = 10});
    copier->calls.clear();
    end_key();
    run(t());
    ASSERT_EQ(copier->calls.size(), 2u);
    // The first sample ends at 23:59:51; its wait would end after midnight.
    EXPECT_EQ(copier->calls[1].day, today + 1);
    // The wait is not carried over midnight: 23:59:51 plus 10 s would be 00:00:01, but the full 10
    // s are counted again from 00:00:00.
    EXPECT_EQ(copier->calls[1].start, at(0, 0, 10));
  }
}

TEST_F(RunSchedule, IntervalsAndTheirRandomOffset) {
  rng = ScriptedRandom({-2, -1, 0, 1, 2});
  struct Case {
    const char* what;
    int16_t intervals;
    uint8_t randomize;
    std::vector<int32_t> gaps;  // hundredths from a sample's end to the next one's start
  } cases[] = {
      {"variable", 10, 1, {800, 900, 1000, 1100, 1200}},
      {"fixed", 10, 0, {1000, 1000, 1000, 1000, 1000}},
      {"continuous", 0, 1, {0, 0, 0, 0, 0}},
  };
  // The offsets are whole seconds added to the interval: 10 - 2 = 8 s gives 800. An interval of 0
  // takes no offset, so the continuous case stays at 0 with randomize set.
  for (const Case& c : cases) {
    configure({.randomize = c.randomize, .iterations = 6, .intervals = c.intervals});
    end_key();
    DO_IT(t());
    std::vector<SnoRecord> r = records();
    ASSERT_EQ(r.size(), 6u);
    std::vector<int32_t> gaps;
    for (size_t i = 1; i < r.size(); ++i) gaps.push_back(r[i].W_START - r[i - 1].W_FINISH);
    EXPECT_EQ(gaps, c.gaps) << c.what;
  }
}

// A run until a scheduled end stops at the largest sample number its results hold. The
// tester's limit is the record's (checked where the tester's variant is made); a limit of
// 6 keeps the run short.
class RunLimit : public test::RunTest {
 protected:
  void SetUp() override {
    // The limit is set and variant pointed at it before the base SetUp runs. Only the address is
    // kept, so limited has to be a member that lives as long as the test.
    limited.max_samples = 6;
    variant = &limited;
    RunTest::SetUp();
  }
  Variant limited = tester_variant();
};

TEST_F(RunLimit, AScheduledEndRunStopsAtTheLargestSampleNumber) {
  configure({.iterations = 1});
  copier->durations_ms = {1};
  // An end 400 days off cannot be what stops this run, and the 1 sample configured does not stop
  // it either.
  t().g.end_date = clock.today() + 400;
  t().g.end_time = clock_value_of(10, 0);
  end_key();
  DO_IT(t());
  std::vector<SnoRecord> r = records();
  ASSERT_EQ(r.size(), 6u);
  EXPECT_EQ(r.back().RECNO, 6);
  EXPECT_EQ(stored_config().ACT_ITERS, 6);
  EXPECT_EQ(prompt(), centred("Main Menu", 76));
}

}  // namespace
}  // namespace kr::app
