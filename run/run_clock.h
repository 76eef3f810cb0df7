// The runs' time: clock values in hundredths of a second, the minute they fall in, and the
// waits both runs make, between samples and for a scheduled start. Waits are timed on the
// monotonic clock, so a clock adjustment does not stretch them.
#pragma once

#include <cstdint>
#include <functional>

#include "core/tester.h"

namespace kr::app {

constexpr int64_t ns_per_hundredth = 10'000'000;
constexpr int32_t hundredths_per_minute = 6'000;

// The minute of the day (0 to 1439) a clock value falls in.
int32_t minute_of(int32_t clock_value);
// Hundredths from a clock value until the next minute begins (1 to 6,000).
int64_t to_next_minute(int32_t clock_value);
// The monotonic deadline that many hundredths from now (now for none or fewer).
int64_t deadline_in(Clock& c, int64_t hundredths);

// Sleeps for the hundredths given, as the run's keys allow; false to stop waiting.
using Pause = std::function<bool(int64_t hundredths)>;

// The wait between samples: the seconds from now, moved by the random offset of a Variable
// run; a wait that would end after midnight waits for the day to turn, then the seconds
// afresh.
void wait_interval(Tester& t, int16_t seconds, const Pause& pause);

// The wait for a scheduled start: until the start date, then until the start time on that
// day (a time already passed starts at once). show runs first and whenever a minute begins,
// so the time shown is the time now; a key pressed meanwhile is taken and given to key.
void wait_for_schedule(Tester& t, const std::function<void()>& show,
                       const std::function<void()>& key);

// Whether the scheduled end has come: on or after the end date and at or after the end
// time, both on the same check.
bool scheduled_end_reached(Tester& t);

}  // namespace kr::app
