#include <gtest/gtest.h>

#include <algorithm>

#include "platform/clock/calendar.h"
#include "platform/terminal/scripted_terminal.h"
#include "run/do_it.h"
#include "run/schedule.h"

namespace kr::app {
namespace {

// A keyboard nobody types on, over a fake clock. A read with a timeout lets that time pass,
// as the real backend sleeps in poll(); a look (timeout 0) lets 1 ms pass, so a wait that
// only looks ends too, but after thousands of looks.
class IdleKeyboard final : public Terminal {
 public:
  explicit IdleKeyboard(FakeClock& clock) : clock_(clock) {}
  void present(const Screen&) override {}
  std::optional<int> read_key(int timeout_ms) override {
    if (timeout_ms < 0) throw ScriptEnded();
    ++reads;
    clock_.advance_ns(int64_t{std::max(timeout_ms, 1)} * 1'000'000);
    return std::nullopt;
  }
  void bell() override {}
  void suspend() override {}
  void resume() override {}
  int reads = 0;

 private:
  FakeClock& clock_;
};

class RunWait : public ::testing::Test {
 protected:
  int32_t today = day_number(2026, 12, 20);
  FakeClock clock{today, clock_value_of(10, 0)};
  IdleKeyboard keyboard{clock};
  ExitList exits;
  Console con{keyboard, clock, exits};
  Dos dos{DriveMap{}};
  FixedMemory mem{512ull << 20};
  ScriptedRandom rng{{0}};
  Tester t{Platform{con, dos, mem, rng}, "/nonexistent/"};
};

// Each wait sleeps in a read of the keyboard for its whole remaining time, then looks once
// more at its deadline (the waitloop prompt wakes it once a minute); it never loops on looks.
TEST_F(RunWait, WaitsSleepUntilTheirDeadline) {
  struct Case {
    const char* what;
    bool scheduled_start;  // else the wait between two samples of 10 s
    int32_t from;
    int day_offset;  // of the date the wait ends on
    int32_t until;
    int most_reads;
  } cases[] = {
      {"between samples", false, clock_value_of(10, 0), 0, clock_value_of(10, 0, 10), 3},
      {"past midnight", false, clock_value_of(23, 59, 55), 1, clock_value_of(0, 0, 10), 6},
      {"start in an hour", true, clock_value_of(10, 0), 0, clock_value_of(11, 0), 2 * 60 + 3},
      {"start tomorrow", true, clock_value_of(10, 0), 1, clock_value_of(9, 0), 2 * 23 * 60 + 3},
  };
  for (const Case& c : cases) {
    clock.set(today, c.from);
    keyboard.reads = 0;
    if (c.scheduled_start) {
      t.g.start_date = today + c.day_offset;
      t.g.start_time = c.until;
      wait_for_start(t);
    } else {
      t.SNC.INTERVALS = 10;
      WAITXSEC(t, 10);
    }
    EXPECT_EQ(clock.today(), today + c.day_offset) << c.what;
    EXPECT_GE(clock.clock_value(), c.until) << c.what;
    EXPECT_LE(clock.clock_value(), c.until + 1) << c.what;  // a look or two: under 1/100 s
    EXPECT_LE(keyboard.reads, c.most_reads) << c.what;
  }
}

}  // namespace
}  // namespace kr::app
