/*
 * Converts between calendar dates and day numbers, and between times of day and clock values, and
 * formats and parses both. Dates go through day_number and date_of, which are each other's inverse
 * for the years 1801 to 2099. Clock values count hundredths of a second from 1 at midnight, which
 * leaves 0 free for no time. The formatters first split their value with date_of or time_of_day,
 * and the parsers check an entry before they convert it.
 */
#include "platform/clock/calendar.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "platform/text/fixed_string.h"

namespace kr {

namespace {
// Days before each month in a common year; day_number adds the leap day itself.
constexpr std::array<int, 12> days_before = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
constexpr std::array<const char*, 12> month_names = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

// 1900 is a common year, 2000 a leap year.
bool leap(int y) {
  return y % 4 == 0 && (y % 100 != 0 || y % 400 == 0);
}

int days_in_month(int y, int m) {
  static constexpr std::array<int, 12> len = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && leap(y) ? 29 : len[static_cast<size_t>(m - 1)];
}

// A leading zero of the first number shows as a blank.
std::string two(int n, bool first) {
  // The remainder cuts a year to its last two digits, 2026 to 26.
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d", n % 100);
  if (first && buf[0] == '0') buf[0] = ' ';
  return buf;
}

// A blank counts as 0, so " 9" reads as 9. On failure out keeps its old value.
bool digits_at(std::string_view s, size_t pos, int& out) {
  if (pos + 2 > s.size()) return false;
  int v = 0;
  for (size_t i = pos; i < pos + 2; ++i) {
    char c = s[i] == ' ' ? '0' : s[i];
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  out = v;
  return true;
}
}  // namespace

int32_t day_number(int year, int month, int day) {
  // 1461 days make four years, and the integer division adds the leap day once the fourth year is
  // over. The division counts 1900 as a leap year, which the next line takes back. For 1 March
  // 2000 it gives 72684, plus 59, 1 and 3, less 1 for 1900 and plus 1 for that year's 29 February:
  // 72747. The month must be 1 to 12, as it indexes the table.
  int32_t n = (year - 1801) * 1461 / 4 + days_before[static_cast<size_t>(month - 1)] + day + 3;
  if (year > 1900) n -= 1;
  if (month > 2 && leap(year)) n += 1;
  return n;
}

Date date_of(int32_t day) {
  Date d{1801, 1, 1};
  // Days since 1 January 1801, from 0. Day 63 gives 59; January and February take off 31 and 28,
  // and the 0 left over is 1 March.
  int32_t n = day - 4;
  if (n < 0) return Date{1800, 12, 28 + day};  // the last days of 1800
  while (true) {
    int len = leap(d.year) ? 366 : 365;
    if (n < len) break;
    n -= len;
    ++d.year;
  }
  while (n >= days_in_month(d.year, d.month)) {
    n -= days_in_month(d.year, d.month);
    ++d.month;
  }
  d.day = static_cast<int>(n) + 1;
  return d;
}

bool valid_date(int year, int month, int day) {
  // The month is tested before days_in_month uses it as an index.
  return year >= 1801 && year <= 2099 && month >= 1 && month <= 12 && day >= 1 &&
         day <= days_in_month(year, month);
}

int full_year(int yy) {
  return yy >= 80 ? 1900 + yy : 2000 + yy;
}

int32_t clock_value_of(int hours, int minutes, int seconds, int hundredths) {
  // 10:15 gives 3'600'000 + 90'000 + 1 = 3'690'001.
  return hours * 360'000 + minutes * 6'000 + seconds * 100 + hundredths + 1;
}

std::string format_date(int32_t day) {
  if (day <= 0) return std::string(8, ' ');
  Date d = date_of(day);
  return two(d.month, true) + "/" + two(d.day, false) + "/" + two(d.year, false);
}

std::string format_long_date(int32_t day) {
  if (day <= 0) return {};
  Date d = date_of(day);
  return std::string(month_names[static_cast<size_t>(d.month - 1)]) + " " + std::to_string(d.day) +
         ", " + std::to_string(d.year);
}

TimeOfDay time_of_day(int32_t clock_value) {
  const int32_t t = std::max(clock_value - 1, 0);
  // The hours wrap at 24, so 8'640'001, a full day after midnight, is midnight again.
  return {static_cast<int>(t / 360'000) % 24, static_cast<int>(t / 6'000 % 60),
          static_cast<int>(t / 100 % 60), static_cast<int>(t % 100)};
}

std::string iso_time(int32_t day, int32_t clock_value) {
  // Day 0 is not blanked here as in format_date; it would come out as 28 December 1800.
  const Date d = date_of(day);
  const TimeOfDay t = time_of_day(clock_value);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d-%02d-%02dT%02d:%02d:%02d.%02d", d.year, d.month, d.day,
                t.hours, t.minutes, t.seconds, t.hundredths);
  return buf;
}

std::string iso_time_with_offset(int32_t day, int32_t clock_value, int32_t utc_offset_seconds) {
  // The sign is taken off first and written separately, so -1800 gives -00:30 and keeps its minus
  // although the hours are 0. Seconds beyond a whole minute are dropped.
  const int32_t minutes = (utc_offset_seconds < 0 ? -utc_offset_seconds : utc_offset_seconds) / 60;
  char buf[8];
  std::snprintf(buf, sizeof buf, "%c%02d:%02d", utc_offset_seconds < 0 ? '-' : '+',
                minutes / 60 % 100, minutes % 60);
  return iso_time(day, clock_value) + buf;
}

std::string format_time_seconds(int32_t clock_value) {
  std::string s(8, ' ');
  put_time_seconds(clock_value, s.data());
  return s;
}

// Writes exactly eight characters and no terminating zero; the caller provides the room.
void put_time_seconds(int32_t clock_value, char* out) {
  const TimeOfDay t = time_of_day(clock_value);
  // Hundredths do not count, so clock values 0 to 100 show as 24:00:00, and 101 as " 0:00:01".
  const int h = (t.hours == 0 && t.minutes == 0 && t.seconds == 0) ? 24 : t.hours;
  out[0] = h >= 10 ? static_cast<char>('0' + h / 10) : ' ';  // as two() writes it
  out[1] = static_cast<char>('0' + h % 10);
  out[2] = ':';
  out[3] = static_cast<char>('0' + t.minutes / 10);
  out[4] = static_cast<char>('0' + t.minutes % 10);
  out[5] = ':';
  out[6] = static_cast<char>('0' + t.seconds / 10);
  out[7] = static_cast<char>('0' + t.seconds % 10);
}

std::string format_time(int32_t clock_value) {
  const TimeOfDay t = time_of_day(clock_value);
  // Seconds are not looked at: the whole first minute of the day shows as 24:00, the next as "
  // 0:01".
  int h = (t.hours == 0 && t.minutes == 0) ? 24 : t.hours;
  return two(h, true) + ":" + two(t.minutes, false);
}

std::string format_time_ampm(int32_t clock_value) {
  const TimeOfDay t = time_of_day(clock_value);
  // Hours 0 and 12 both show as 12: 00:05 is 12:05AM, 13:05 is " 1:05PM".
  int h = t.hours % 12 == 0 ? 12 : t.hours % 12;
  return two(h, true) + ":" + two(t.minutes, false) + (t.hours < 12 ? "AM" : "PM");
}

std::optional<int32_t> parse_time(std::string_view s) {
  // A blank entry is a valid 0, no time, which differs from the empty result of an impossible one.
  if (clip(s).empty()) return 0;
  s = left_justify(s);
  std::string t(clip(s));
  // "9:30" becomes "09:30" and gives 3'420'001.
  if (t.size() == 4 && t[1] == ':') t.insert(0, "0");
  int h = 0, m = 0;
  if (t.size() != 5 || t[2] != ':' || !digits_at(t, 0, h) || !digits_at(t, 3, m)) return {};
  if (h == 24 && m == 0) h = 0;  // 24:00 is how midnight is shown
  // 24:30 still has hour 24 here and is refused.
  if (h > 23 || m > 59) return {};
  return clock_value_of(h, m);
}

std::optional<int32_t> parse_date(std::string_view s) {
  std::string t(clip(left_justify(s)));
  // Only the month may lack its leading digit: "3/04/26" is taken, "3/4/26" is not. A blank entry
  // fails the length test below, so unlike parse_time it gives no value.
  if (t.size() == 7 && t[1] == '/') t.insert(0, "0");
  int m = 0, d = 0, y = 0;
  if (t.size() != 8 || t[2] != '/' || t[5] != '/' || !digits_at(t, 0, m) || !digits_at(t, 3, d) ||
      !digits_at(t, 6, y))
    return {};
  int year = full_year(y);
  // This must come before day_number, which uses the month as an index without checking it.
  if (!valid_date(year, m, d)) return {};
  return day_number(year, m, d);
}

}  // namespace kr
