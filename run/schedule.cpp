#include "run/schedule.h"

#include <algorithm>

#include "core/status.h"
#include "core/updconfig.h"
#include "run/do_it.h"

namespace kr::app {

namespace {
constexpr int64_t ns_per_hundredth = 10'000'000;
constexpr int32_t hundredths_per_minute = 6'000;

// The quit question for a key pressed while waiting; keys typed after the answer go with
// it, so that one press never asks twice.
int ask_to_quit(Tester& t) {
  const int quit = EXIT_DO_IT(t);
  t.p.con.clear_keys();
  return quit;
}

// Sleeps for the hundredths given, or until a key; a key asks the quit question.
void pause_for(Tester& t, int64_t hundredths) {
  const int64_t deadline =
      t.p.clock().monotonic_ns() + std::max<int64_t>(hundredths, 0) * ns_per_hundredth;
  if (t.p.con.get_key_until(deadline) && ask_to_quit(t) == 1) SHORT_STOP(t);
}

// Hundredths until the clock's next whole minute: the waitloop prompt changes no sooner.
int64_t to_next_minute(int32_t clock_value) {
  return hundredths_per_minute - (clock_value - 1) % hundredths_per_minute;
}
}  // namespace

void wait_for_start(Tester& t) {
  Clock& c = t.p.clock();
  if (t.g.end_time != 0) UPDCONFIG(t, "waitloop", scheduled_end_samples);
  while (c.today() < t.g.start_date) {
    STATUS(t, "waitloop");
    pause_for(t, to_next_minute(c.clock_value()));
  }
  while (c.clock_value() < t.g.start_time) {
    STATUS(t, "waitloop");
    const int32_t now = c.clock_value();
    pause_for(t, std::min<int64_t>(to_next_minute(now), t.g.start_time - now));
  }
}

bool scheduled_end_reached(Tester& t) {
  Clock& c = t.p.clock();
  return c.today() >= t.g.end_date && c.clock_value() >= t.g.end_time;
}

void wait_between(Tester& t, int16_t seconds, bool key_noted) {
  Clock& c = t.p.clock();
  int quit = 0, offset = 0;
  if (key_noted || t.p.con.key_waiting()) quit = ask_to_quit(t);
  // Spreads the sampling instants so they do not lock into step with periodic traffic.
  if (t.SNC.INTERVALS != 0 && t.g.cur_randomize == 1) offset = t.p.rng.between(-2, 2);
  int64_t target = c.clock_value() + seconds * 100 + offset * 100;
  STATUS(t, "waiting");
  if (quit == 1) SHORT_STOP(t);
  // A wait that would end after midnight starts afresh once the day has turned.
  while (target >= day_length) {
    pause_for(t, day_length - c.clock_value() + 1);
    target = c.clock_value() + seconds * 100;
  }
  // Timed on the monotonic clock, so a clock adjustment does not stretch the interval.
  const int64_t deadline = c.monotonic_ns() + (target - c.clock_value()) * ns_per_hundredth;
  while (c.monotonic_ns() < deadline) {
    if (!t.p.con.get_key_until(deadline)) break;
    quit = ask_to_quit(t);
    if (quit == 1) SHORT_STOP(t);
  }
  STATUS(t, "do_it");
}

void WAITXSEC(Tester& t, int16_t seconds) {
  wait_between(t, seconds, false);
}

}  // namespace kr::app
