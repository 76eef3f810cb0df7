/*
 * Checks numbers written into fields of a given width and read back from typed text, and the
 * fixed-length string that pads with blanks. The two fixed-point writers give up decimals alike
 * and differ only when the whole part is still too wide: one outgrows the field, the other fills
 * it with stars. One test repeats the work under a locale with a decimal comma.
 */
#include "platform/text/number_format.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "platform/text/fixed_string.h"
#include "tests/support/comma_locale.h"

namespace kr {
namespace {

// 12345.678 with two decimals takes 8 characters, so in a width of 7 one decimal goes: "12345.7".
// 98765432.1 has 8 digits even without decimals and is shown whole.
TEST(FormatFixed, DropsDecimalsBeforeItWouldCutANumber) {
  struct Case {
    double v;
    int width, decimals;
    const char* shown;
  } cases[] = {
      {2.31, 7, 2, "   2.31"},      {221.654, 7, 2, " 221.65"},  {9999.994, 7, 2, "9999.99"},
      {12345.678, 7, 2, "12345.7"}, {123456.7, 7, 2, " 123457"}, {98765432.1, 7, 2, "98765432"},
      {0, 6, 2, "  0.00"},          {-1.5, 6, 2, " -1.50"},
  };
  for (const Case& c : cases) EXPECT_EQ(format_fixed(c.v, c.width, c.decimals), c.shown) << c.v;
}

// The sign counts towards the width: -99999999 just fills 9 places, -100000000 needs 10 and
// becomes stars.
TEST(FormatFitted, KeepsTheFieldWidthAndNeverShowsAWrongNumber) {
  struct Case {
    double v;
    int width, decimals;
    const char* shown;
  } cases[] = {
      {999999999, 9, 0, "999999999"}, {1000000000, 9, 0, "*********"},
      {-99999999, 9, 0, "-99999999"}, {-100000000, 9, 0, "*********"},
      {12345.678, 7, 2, "12345.7"},   {1234567.8, 7, 2, "1234568"},
      {12345678.9, 7, 2, "*******"},  {2.5, 6, 2, "  2.50"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(format_fixed_or_stars(c.v, c.width, c.decimals), c.shown) << c.v;
}

TEST(FormatInt, RightAlignsAndNeverCuts) {
  EXPECT_EQ(format_int(42, 9), "       42");
  EXPECT_EQ(format_int(-7, 3), " -7");
  EXPECT_EQ(format_int(123456, 3), "123456");
}

// Conversion takes the leading number, and empty text gives 0, so only is_number tells "" from a
// typed 0 or "12ab" from 12.
TEST(NumericText, ConvertsLikeANumberField) {
  EXPECT_EQ(text_to_int("  123  "), 123);
  EXPECT_EQ(text_to_int(""), 0);
  EXPECT_EQ(text_to_int("-45"), -45);
  EXPECT_EQ(text_to_int("12ab"), 12);
  EXPECT_DOUBLE_EQ(text_to_real(" 3.5"), 3.5);
  EXPECT_TRUE(is_number(" 2048000 "));
  EXPECT_TRUE(is_number("-3"));
  EXPECT_FALSE(is_number(""));
  EXPECT_FALSE(is_number("12a"));
  EXPECT_FALSE(is_number("1 2"));
}

// The C library would write "2,50" and read "2.5" as 2 here; the program's numbers stay.
TEST(NumbersUnderACommaLocale, AreWrittenAndReadWithAPoint) {
  test::CommaDecimalLocale comma;
  if (!comma.active()) GTEST_SKIP() << comma.why_not();
  char c_library[16];
  std::snprintf(c_library, sizeof c_library, "%.2f", 2.5);
  ASSERT_STREQ(c_library, "2,50");  // the locale is really in force

  EXPECT_EQ(format_fixed(0.02, 7, 2), "   0.02");
  EXPECT_EQ(format_fixed(12345.678, 7, 2), "12345.7");
  EXPECT_EQ(fixed_digits(-1.5, 3), "-1.500");
  EXPECT_EQ(fixed_digits(1e300, 2).size(), 304u);  // 301 digits, the point and two
  const std::pair<const char*, double> read[] = {{"2.5", 2.5}, {" +0.25", 0.25}, {"-3.75 ", -3.75}};
  for (auto [text, value] : read) EXPECT_DOUBLE_EQ(text_to_real(text), value) << text;
  EXPECT_DOUBLE_EQ(text_to_real("2,5"), 2);  // a comma is no decimal point in a field
}

// Trailing blanks do not count in a comparison, so equal text matches across different lengths.
TEST(Str, PadsCutsAndComparesBlankPadded) {
  Str<5> s = "ab";
  EXPECT_EQ(s.view(), "ab   ");
  EXPECT_TRUE(s == "ab");
  EXPECT_TRUE(s == "ab  ");
  s = "abcdefgh";
  EXPECT_EQ(s.view(), "abcde");
  Str<12> a = "NUL";
  Str<30> b = "NUL";
  EXPECT_TRUE(a == b);
  EXPECT_TRUE(Str<3>().blank());
}

}  // namespace
}  // namespace kr
