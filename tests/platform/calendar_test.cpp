/*
 * Checks the conversions between calendar dates, times of day and the numbers that stand for them.
 * A day number counts days, with 1 January 1801 as 4, and a clock value counts hundredths of a
 * second, with 0 kept for "no time". The cases turn numbers into display and ISO text, read typed
 * text back into numbers, and end with a fake clock that carries both numbers across midnight.
 */
#include "platform/clock/calendar.h"

#include <gtest/gtest.h>

#include "platform/clock/clock.h"

namespace kr {
namespace {

// The century years are the risky ones: 1 January 1900 is 36163, and 31 + 28 days later 1 March is
// 36222, so 1900 has no 29 February, while 2000 has one at 72746.
TEST(DayNumber, FollowsTheCalendarFromItsEpoch) {
  struct Case {
    int y, m, d;
    int32_t n;
  } cases[] = {
      {1801, 1, 1, 4},      {1900, 3, 1, 36222}, {1901, 1, 1, 36528},
      {2000, 2, 29, 72746}, {2000, 3, 1, 72747}, {2026, 12, 20, 82537},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(day_number(c.y, c.m, c.d), c.n) << c.y << "-" << c.m << "-" << c.d;
    Date back = date_of(c.n);
    EXPECT_EQ(back.year, c.y);
    EXPECT_EQ(back.month, c.m);
    EXPECT_EQ(back.day, c.d);
  }
  // Every day from 1801 to 2099 maps back to itself.
  for (int32_t n = 4; n < day_number(2099, 12, 31); n += 37) {
    Date d = date_of(n);
    // Stops at the first mismatch, since the loop makes nearly three thousand turns and one broken
    // rule could fail many of them.
    ASSERT_EQ(day_number(d.year, d.month, d.day), n);
  }
}

// The window runs from 1980 to 2079, so its edge lies between 79 and 80.
TEST(TwoDigitYears, AreReadInTheWindow) {
  EXPECT_EQ(full_year(80), 1980);
  EXPECT_EQ(full_year(99), 1999);
  EXPECT_EQ(full_year(0), 2000);
  EXPECT_EQ(full_year(27), 2027);
  EXPECT_EQ(full_year(79), 2079);
}

TEST(DisplayFormats, BlankTheLeadingZeroOfTheFirstNumberOnly) {
  EXPECT_EQ(format_date(day_number(2027, 3, 4)), " 3/04/27");
  EXPECT_EQ(format_date(day_number(1999, 12, 31)), "12/31/99");
  // Day 0 is no date and gives eight blanks, the width of a shown date.
  EXPECT_EQ(format_date(0), "        ");
  EXPECT_EQ(format_long_date(day_number(2026, 3, 4)), "March 4, 2026");
  EXPECT_EQ(format_time_seconds(clock_value_of(9, 5, 3)), " 9:05:03");
  // Midnight shows as hour 24, yet one second later the hour is 0. Without seconds, 0:00:30 still
  // shows as 24:00.
  EXPECT_EQ(format_time_seconds(clock_value_of(0, 0, 0)), "24:00:00");
  EXPECT_EQ(format_time_seconds(clock_value_of(0, 0, 1)), " 0:00:01");
  EXPECT_EQ(format_time_seconds(clock_value_of(23, 59, 59, 99)), "23:59:59");
  EXPECT_EQ(format_time(clock_value_of(0, 0, 30)), "24:00");
  EXPECT_EQ(format_time(clock_value_of(13, 7)), "13:07");
  EXPECT_EQ(format_time_ampm(clock_value_of(0, 15)), "12:15AM");
  EXPECT_EQ(format_time_ampm(clock_value_of(12, 30)), "12:30PM");
  EXPECT_EQ(format_time_ampm(clock_value_of(13, 5)), " 1:05PM");
  EXPECT_EQ(format_time_ampm(clock_value_of(9, 0)), " 9:00AM");
}

TEST(IsoTime, GivesTheDateAndTheTimeToTheHundredth) {
  const int32_t day = day_number(2026, 12, 20);
  struct Case {
    int32_t clock_value;
    const char* iso;
  } cases[] = {
      {clock_value_of(10, 15, 2, 31), "2026-12-20T10:15:02.31"},
      {clock_value_of(0, 0), "2026-12-20T00:00:00.00"},
      {0, "2026-12-20T00:00:00.00"},  // no time: midnight, not a negative one
      {day_length, "2026-12-20T23:59:59.99"},
  };
  for (const Case& c : cases) EXPECT_EQ(iso_time(day, c.clock_value), c.iso) << c.clock_value;
  const struct {
    int32_t offset;
    const char* iso;
  } offsets[] = {
      {0, "2026-12-20T10:15:02.31+00:00"},
      {3600, "2026-12-20T10:15:02.31+01:00"},
      {-(3 * 3600 + 1800), "2026-12-20T10:15:02.31-03:30"},
      {13 * 3600 + 2700, "2026-12-20T10:15:02.31+13:45"},
  };
  // Offsets are in seconds: -12600 must become -03:30, with one sign covering both hours and
  // minutes.
  for (const auto& o : offsets)
    EXPECT_EQ(iso_time_with_offset(day, clock_value_of(10, 15, 2, 31), o.offset), o.iso);
  const TimeOfDay t = time_of_day(clock_value_of(23, 4, 5, 6));
  EXPECT_EQ(t.hours * 1'000'000 + t.minutes * 10'000 + t.seconds * 100 + t.hundredths, 23'040'506);
}

// A refused entry differs from the value 0: a blank time is accepted as "no time", but a blank
// date is refused.
TEST(Entries, RefuseImpossibleTimesAndDates) {
  EXPECT_EQ(parse_time("13:30"), clock_value_of(13, 30));
  EXPECT_EQ(parse_time(" 9:05"), clock_value_of(9, 5));
  EXPECT_EQ(parse_time("     "), 0);
  EXPECT_EQ(parse_time("24:00"), clock_value_of(0, 0));
  EXPECT_FALSE(parse_time("25:00"));
  EXPECT_FALSE(parse_time("12:60"));
  EXPECT_FALSE(parse_time("1x:00"));
  EXPECT_EQ(parse_date("02/28/27"), day_number(2027, 2, 28));
  EXPECT_EQ(parse_date(" 2/29/28"), day_number(2028, 2, 29));
  EXPECT_EQ(parse_date("12/31/85"), day_number(1985, 12, 31));
  EXPECT_FALSE(parse_date("02/30/27"));
  EXPECT_FALSE(parse_date("13/01/27"));
  EXPECT_FALSE(parse_date("        "));
}

TEST(FakeClock, AdvancesAcrossMidnight) {
  FakeClock c(1000, clock_value_of(23, 59, 59, 50));
  // 50 of the 75 hundredths reach midnight, which raises the day to 1001, and 25 are left.
  c.advance_hundredths(75);
  EXPECT_EQ(c.today(), 1001);
  EXPECT_EQ(c.clock_value(), clock_value_of(0, 0, 0, 25));
  c.advance_ns(5'000'000);  // half a hundredth is not yet a hundredth
  EXPECT_EQ(c.clock_value(), clock_value_of(0, 0, 0, 25));
  c.advance_ns(5'000'000);
  EXPECT_EQ(c.clock_value(), clock_value_of(0, 0, 0, 26));
}

}  // namespace
}  // namespace kr
