/*
 * Turns the host's real-time and monotonic clocks into one-based hundredths of a day, day numbers
 * and nanoseconds, and carries a hand-set clock forward in the same units, taking the one off a
 * clock value before dividing and putting it back last.
 */
#include "platform/clock/clock.h"

#include <ctime>

#include "platform/clock/calendar.h"

namespace kr {

int32_t SystemClock::clock_value() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  tm local{};
  localtime_r(&ts.tv_sec, &local);
  // Midnight gives 1; 23:59:59.99 gives 8'639'999 + 1, which is day_length.
  return local.tm_hour * 360'000 + local.tm_min * 6'000 + local.tm_sec * 100 +
         static_cast<int32_t>(ts.tv_nsec / 10'000'000) + 1;
}

int32_t SystemClock::today() {
  time_t now = time(nullptr);
  tm local{};
  localtime_r(&now, &local);
  return day_number(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

int64_t SystemClock::monotonic_ns() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

int32_t SystemClock::utc_offset(int32_t day, int32_t clock_value) {
  const Date d = date_of(day);
  // 0 is read as midnight, just as 1 is.
  const int32_t h = clock_value > 0 ? clock_value - 1 : 0;
  tm local{};
  local.tm_year = d.year - 1900;
  local.tm_mon = d.month - 1;
  local.tm_mday = d.day;
  local.tm_hour = h / 360'000;
  local.tm_min = h / 6'000 % 60;
  local.tm_sec = h / 100 % 60;
  local.tm_isdst = -1;  // whichever the zone has at that time
  if (mktime(&local) == static_cast<time_t>(-1)) return 0;
  return static_cast<int32_t>(local.tm_gmtoff);
}

int64_t monotonic_ms() {
  return SystemClock{}.monotonic_ns() / 1'000'000;
}

void FakeClock::advance_ns(int64_t ns) {
  mono_ns_ += ns;
  sub_ns_ += ns;
  // From value 8'640'000 with no remainder, 25 ms gives h = 2 and v = 8'640'001: the next day,
  // value 2, with 5 ms kept in sub_ns_.
  int64_t h = sub_ns_ / 10'000'000;
  sub_ns_ %= 10'000'000;
  int64_t v = static_cast<int64_t>(value_) - 1 + h;
  day_ += static_cast<int32_t>(v / day_length);
  value_ = static_cast<int32_t>(v % day_length) + 1;
}

}  // namespace kr
