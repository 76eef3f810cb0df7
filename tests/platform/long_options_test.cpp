/*
 * Runs argument lists through parse_long_options against one shared option table and compares the
 * options it returns, or its error text, with what is expected. An empty error means the list was
 * accepted. The remaining tests check the text side: shown_value, which makes a value fit to print
 * on one line, and the JSON writers, whose numbers have to survive being read back.
 */
#include "platform/text/long_options.h"

#include <gtest/gtest.h>

#include "platform/text/json_text.h"

namespace kr {
namespace {

// The flag beside each name says whether the option takes a value: --size without one is refused,
// and so is --run=1.
const std::vector<LongOption> known = {{"run", false}, {"size", true}, {"save", true}};

TEST(LongOptions, TakesValuesBothWaysAndFlags) {
  // Four arguments give three entries, in the order given, because 64 is used up as the value of
  // --size.
  const ParsedOptions p = parse_long_options({"--run", "--size", "64", "--save=N:\\NIGHT"}, known);
  EXPECT_EQ(p.error, "");
  ASSERT_EQ(p.given.size(), 3u);
  EXPECT_EQ(p.given[0].name, "run");
  EXPECT_EQ(p.given[1].value, "64");
  EXPECT_EQ(p.given[2].name, "save");
  EXPECT_EQ(p.given[2].value, "N:\\NIGHT");
}

TEST(LongOptions, RefusesWhatItDoesNotKnowWithTheReason) {
  const struct {
    std::vector<std::string> args;
    const char* error;
  } cases[] = {
      {{"run"}, "unexpected argument run (options begin with --)"},
      {{"-r"}, "unexpected argument -r (options begin with --)"},
      {{""}, "unexpected argument '' (options begin with --)"},
      {{"--ruin"}, "unknown option --ruin"},
      {{"--r\x1b[2Jx"}, "unknown option --r\\e[2Jx"},
      {{"--size"}, "option --size needs a value"},
      {{"--run=1"}, "option --run takes no value"},
      {{"--run", "extra"}, "unexpected argument extra (options begin with --)"},
      {{"--save", "--run"},
       "option --save needs a value; --run is an option (--save=VALUE takes a value that begins "
       "with --)"},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_long_options(c.args, known).error, c.error);
}

// The value given is taken as it stands when it is written --save=--x.
TEST(LongOptions, AValueThatBeginsWithDashesIsTakenOnlyAfterAnEqualsSign) {
  // A single dash does not make an option, so -1 is accepted as a separate argument where --run
  // would be refused.
  const ParsedOptions p = parse_long_options({"--save=--x", "--size", "-1"}, known);
  EXPECT_EQ(p.error, "");
  ASSERT_EQ(p.given.size(), 2u);
  EXPECT_EQ(p.given[0].value, "--x");
  EXPECT_EQ(p.given[1].value, "-1");
}

TEST(LongOptions, AValueIsShownOnOneLineWithWhatItHoldsEscaped) {
  const struct {
    // Bytes C2 9B are well-formed UTF-8 but encode a control character, so they are escaped while
    // é stays.
    std::string value;
    const char* shown;
  } cases[] = {
      {"", "''"},
      {"F:\\LOAD\\", "F:\\LOAD\\"},
      {"a\nb\tc\r", "a\\nb\\tc\\r"},
      {"\x1b]0;owned\x07", "\\e]0;owned\\x07"},
      {"r\xc3\xa9sum\xc3\xa9", "r\xc3\xa9sum\xc3\xa9"},  // UTF-8 stays as it is
      {"\xe9"
       "t\xe9",
       "\\xE9t\\xE9"},  // Latin-1 is not UTF-8
      {"\xc2\x9b"
       "2J",
       "\\xC2\\x9B2J"},  // a C1 CSI
      {"\x7f", "\\x7F"},
  };
  for (const auto& c : cases) EXPECT_EQ(shown_value(c.value), c.shown) << c.shown;
}

TEST(JsonText, EscapesStringsAndWritesNumbersThatReadBack) {
  EXPECT_EQ(json_string("C:\\from\\}@1kb.llf"), "\"C:\\\\from\\\\}@1kb.llf\"");
  EXPECT_EQ(json_string("a\"b\n\x01"), "\"a\\\"b\\n\\u0001\"");
  EXPECT_EQ(json_string("Grüße"), "\"Grüße\"");
  EXPECT_EQ(json_number(0.07), "0.07");
  EXPECT_EQ(json_number(2.34375), "2.34375");
  EXPECT_EQ(json_number(5.0), "5");
  // JSON has no way to write infinity, so null takes its place.
  EXPECT_EQ(json_number(1.0 / 0.0), "null");
  EXPECT_EQ(json_number(int64_t{-12}), "-12");
  const double third = 1.0 / 3;
  // A third has no exact decimal form, so the test compares the double read back, not the digits.
  EXPECT_EQ(std::stod(json_number(third)), third);
  EXPECT_EQ(JsonObject().add("a", int64_t{1}).add("b", "x").add("c", true).text(),
            "{\"a\":1,\"b\":\"x\",\"c\":true}");
}

}  // namespace
}  // namespace kr
