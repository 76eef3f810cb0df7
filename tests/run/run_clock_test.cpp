// The runs' one clock: the minute a clock value falls in, and the schedule both runs show
// while they wait for their start.
#include "run/run_clock.h"

#include <string>
#include <vector>

#include "run/do_it.h"
#include "run/graph_run.h"
#include "tests/support/graph_run_fixture.h"

namespace kr::app {
namespace {

TEST(RunClock, MinutesBeginAtTheirFirstHundredth) {
  struct Case {
    int h, m, s, hundredths;
    int32_t minute;
    int64_t to_next;
  } cases[] = {
      {0, 0, 0, 0, 0, 6'000},  // clock value 1
      {10, 0, 0, 0, 600, 6'000}, {10, 0, 0, 1, 600, 5'999},
      {10, 0, 59, 99, 600, 1},                                // the last hundredth of 10:00
      {10, 1, 0, 0, 601, 6'000}, {23, 59, 59, 99, 1'439, 1},  // the day length itself
  };
  for (const Case& c : cases) {
    const int32_t v = clock_value_of(c.h, c.m, c.s) + c.hundredths;
    EXPECT_EQ(minute_of(v), c.minute) << c.h << ":" << c.m << ":" << c.s << "." << c.hundredths;
    EXPECT_EQ(to_next_minute(v), c.to_next)
        << c.h << ":" << c.m << ":" << c.s << "." << c.hundredths;
  }
  EXPECT_EQ(clock_value_of(23, 59, 59) + 99, day_length);
}

class RunSchedules : public test::GraphRunTest {
 protected:
  // What the run shows of the schedule: the prompt line of the text run, the schedule line
  // of the graph run (its last drawing).
  std::string schedule_shown(bool graph) const {
    if (!graph) return prompt();
    const std::vector<std::string> said = calls_of("SAYSTRING");
    for (auto it = said.rbegin(); it != said.rend(); ++it)
      if (it->find("\"Start ") != std::string::npos) return *it;
    return {};
  }
};

// While a run waits for its start, the time it shows is the time now, in the text run and
// the graph run alike: at 10:01:30 it reads 10:01, not the minute before.
TEST_F(RunSchedules, TheWaitForTheStartShowsTheTimeNow) {
  const int32_t today = clock.today();  // 12/20/26
  for (const bool graph : {false, true}) {
    clock.set(today, clock_value_of(10, 0));
    configure({.iterations = 1});
    t().g.schedule_on = 1;
    t().g.start_date = today;
    t().g.start_time = clock_value_of(10, 5);
    std::vector<std::string> shown;
    for (int64_t ms : {90'000, 60'000, 60'000, 60'000})
      term.pause_ms(ms).then([&] { shown.push_back(schedule_shown(graph)); });
    end_key();
    graph ? G_DO_IT(t()) : DO_IT(t());
    ASSERT_EQ(shown.size(), 4u);
    const char* minutes[] = {"10:01AM", "10:02AM", "10:03AM", "10:04AM"};
    for (size_t i = 0; i < shown.size(); ++i)
      EXPECT_NE(shown[i].find("Currently 12/20/26 " + std::string(minutes[i])), std::string::npos)
          << (graph ? "graph: " : "text: ") << shown[i];
  }
}

}  // namespace
}  // namespace kr::app
