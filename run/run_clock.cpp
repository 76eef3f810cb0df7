/*
 * Turns clock values into minutes and monotonic deadlines, on which the waits between samples and
 * for a scheduled start are built; callbacks handle the keys.
 */
#include "run/run_clock.h"

#include <algorithm>

namespace kr::app {

int32_t minute_of(int32_t clock_value) {
  // Values count from 1: 6,000 is still minute 0, 6,001 opens minute 1.
  return (clock_value - 1) / hundredths_per_minute;
}

int64_t to_next_minute(int32_t clock_value) {
  return hundredths_per_minute - (clock_value - 1) % hundredths_per_minute;
}

int64_t deadline_in(Clock& c, int64_t hundredths) {
  // A 1-second interval with offset -2 can arrive as -100, which gives a deadline of now.
  return c.monotonic_ns() + std::max<int64_t>(hundredths, 0) * ns_per_hundredth;
}

void wait_interval(Tester& t, int16_t seconds, const Pause& pause) {
  Clock& c = t.p.clock();
  int offset = 0;
  // Spreads the sampling instants so they do not lock into step with periodic traffic.
  if (t.SNC.INTERVALS != 0 && t.g.cur_randomize == 1) offset = t.p.rng.between(-2, 2);
  const int64_t target = c.clock_value() + seconds * 100 + offset * 100;
  if (target < day_length) {
    pause(target - c.clock_value());
    return;
  }
  // The extra hundredth carries the wait past the day's last value; a false from pause skips the
  // second wait.
  if (pause(day_length - c.clock_value() + 1)) pause(seconds * 100);
}

void wait_for_schedule(Tester& t, const std::function<void()>& show,
                       const std::function<void()>& key) {
  Clock& c = t.p.clock();
  int32_t shown = -1;
  while (c.today() < t.g.start_date || c.clock_value() < t.g.start_time) {
    const int32_t now = c.clock_value();
    if (minute_of(now) != shown) {
      shown = minute_of(now);
      show();
    }
    int64_t wait = to_next_minute(now);
    // Before the start date, the start time must not shorten the wait.
    if (c.today() >= t.g.start_date) wait = std::min<int64_t>(wait, t.g.start_time - now);
    if (t.p.con.get_key_until(deadline_in(c, std::max<int64_t>(wait, 1)))) key();
  }
}

bool scheduled_end_reached(Tester& t) {
  Clock& c = t.p.clock();
  return c.today() >= t.g.end_date && c.clock_value() >= t.g.end_time;
}

}  // namespace kr::app
