// Every source of time: the time of day as a clock value, today's day number, and a
// monotonic clock for durations and waits.
#pragma once

#include <cstdint>

namespace kr {

// Hundredths of a second in a day; a clock value runs from 1 to day_length.
constexpr int32_t day_length = 8'640'000;

class Clock {
 public:
  virtual ~Clock() = default;
  // Local time of day in hundredths of a second since midnight, plus one.
  virtual int32_t clock_value() = 0;
  // Today's day number (days since 28 December 1800).
  virtual int32_t today() = 0;
  // Nanoseconds of a clock that never jumps, for durations and deadlines.
  virtual int64_t monotonic_ns() = 0;
  // Seconds east of UTC of the local time at a clock value on a day (summer time
  // included), for times written with their offset; a clock that knows no zone says 0.
  virtual int32_t utc_offset(int32_t day, int32_t clock_value) {
    (void)day;
    (void)clock_value;
    return 0;
  }
};

// Milliseconds of the host's monotonic clock, for what runs below any Clock: a terminal's
// key timing and its waits.
int64_t monotonic_ms();

// The host's clocks.
class SystemClock final : public Clock {
 public:
  int32_t clock_value() override;
  int32_t today() override;
  int64_t monotonic_ns() override;
  int32_t utc_offset(int32_t day, int32_t clock_value) override;
};

// A clock for tests: set and advanced by hand, across midnight too.
class FakeClock final : public Clock {
 public:
  FakeClock(int32_t day, int32_t clock_value) : day_(day), value_(clock_value) {}
  int32_t clock_value() override { return value_; }
  int32_t today() override { return day_; }
  int64_t monotonic_ns() override { return mono_ns_; }
  int32_t utc_offset(int32_t, int32_t) override { return offset_; }
  void set_utc_offset(int32_t seconds) { offset_ = seconds; }
  void set(int32_t day, int32_t clock_value) {
    day_ = day;
    value_ = clock_value;
  }
  // Moves time of day, date and the monotonic clock forward together.
  void advance_ns(int64_t ns);
  void advance_hundredths(int64_t h) { advance_ns(h * 10'000'000); }

 private:
  int32_t day_;
  int32_t value_;
  int64_t mono_ns_ = 1'000'000'000;
  int64_t sub_ns_ = 0;  // nanoseconds not yet a whole hundredth
  int32_t offset_ = 0;
};

}  // namespace kr
