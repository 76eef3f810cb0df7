// Day numbers (days since 28 December 1800; 1 January 1801 is day 4; 0 is no date) and
// the display forms of dates and clock values shared by every screen and file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kr {

struct Date {
  int year = 0, month = 0, day = 0;
};

// Day number of a date of the years 1801 to 2099.
int32_t day_number(int year, int month, int day);
// The date of a day number (1 or more).
Date date_of(int32_t day);
bool valid_date(int year, int month, int day);

// A two-digit year as users type it: 80 to 99 are 1980 to 1999, 00 to 79 are 2000 to 2079.
int full_year(int two_digit_year);

// Clock value of a time of day.
int32_t clock_value_of(int hours, int minutes, int seconds = 0, int hundredths = 0);
// The time of day of a clock value (0 and 1 are midnight).
struct TimeOfDay {
  int hours = 0, minutes = 0, seconds = 0, hundredths = 0;
};
TimeOfDay time_of_day(int32_t clock_value);
// ISO 8601 local time of a clock value on a day, to the hundredth: 2026-12-20T10:15:02.31.
std::string iso_time(int32_t day, int32_t clock_value);
// The same with the UTC offset of that local time: 2027-01-04T03:19:37.09+01:00.
std::string iso_time_with_offset(int32_t day, int32_t clock_value, int32_t utc_offset_seconds);

// mm/dd/yy, 8 characters; day 0 shows blanks.
std::string format_date(int32_t day);
// "March 4, 2026": full month name, day, comma, four-digit year.
std::string format_long_date(int32_t day);
// hh:mm:ss, 8 characters; 00:00:00 shows as 24:00:00.
std::string format_time_seconds(int32_t clock_value);
// The same eight characters, written at out.
void put_time_seconds(int32_t clock_value, char* out);
// hh:mm, 5 characters; the minute after midnight shows as 24:00.
std::string format_time(int32_t clock_value);
// hh:mmAM / hh:mmPM on the 12-hour clock, 7 characters.
std::string format_time_ampm(int32_t clock_value);

// Entries typed by the user: "hh:mm" (blank: 0) and "mm/dd/yy". Nothing when impossible.
std::optional<int32_t> parse_time(std::string_view hh_mm);
std::optional<int32_t> parse_date(std::string_view mm_dd_yy);

}  // namespace kr
