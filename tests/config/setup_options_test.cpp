// The setup options' values, taken as the Setup pickers take what is typed into them.
#include "config/setup_options.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "krload/krload_variant.h"
#include "platform/clock/calendar.h"

namespace kr::app {
namespace {

// Passes option names and values as text to take_setup_option and checks both the answer and the
// fields it fills in SetupOptions. An empty answer means the value was taken, any other text is a
// refusal. The tester's variant is used unless a test hands over krload's, because the variant
// decides which options exist and how far their values may go. Rules between options are checked
// apart from this, by setup_options_conflict on the filled fields.
std::string take(SetupOptions& o, const char* name, const char* value,
                 const Variant& v = tester_variant()) {
  return take_setup_option(o, name, value, v);
}

TEST(SetupOptions, TakesEachValueAsItsPickerDoes) {
  SetupOptions o;
  // Blanks around a path are dropped and forward slashes become backslashes.
  EXPECT_EQ(take(o, "from", " F:/load/a "), "");
  EXPECT_EQ(*o.from, "F:\\load\\a");
  // A size keeps the number as typed and a flag for its unit: 64Kb gives 64 with bytes false,
  // while 1500B sets bytes to true.
  EXPECT_EQ(take(o, "size", "64Kb"), "");
  EXPECT_EQ(o.size->number, 64);
  EXPECT_FALSE(o.size->bytes);
  EXPECT_EQ(take(o, "size", "1500B"), "");
  EXPECT_TRUE(o.size->bytes);
  EXPECT_EQ(take(o, "samples", "32767"), "");
  EXPECT_EQ(take(o, "every", "300"), "");
  EXPECT_EQ(*o.every, 300);
  EXPECT_EQ(take(o, "files", "999"), "");
  EXPECT_EQ(take(o, "at", "2:05"), "");
  EXPECT_EQ(*o.at, clock_value_of(2, 5));
  EXPECT_EQ(take(o, "below", "9999"), "");
  // Today's rates, in Kbytes of 1,000 bytes: the picker's 110M and 30G too.
  for (const auto& [given, kbs] : {std::pair{"110000", 110000},
                                   {"110M", 110000},
                                   {"1.5g", 1500000},
                                   {"30000000", 30000000},
                                   {"30G", 30000000}}) {
    EXPECT_EQ(take(o, "below", given), "") << given;
    EXPECT_EQ(o.below, kbs) << given;
  }
  // Block sizes are held in bytes and their units go by 1,024, unlike the rates above: 64K is 64 x
  // 1,024 = 65,536.
  for (const auto& [given, bytes] : {std::pair{"30000", 30000},
                                     {"1M", 1048576},
                                     {"64K", 65536},
                                     {"16MiB", 16777216},
                                     {"512B", 512}}) {
    EXPECT_EQ(take(o, "block", given), "") << given;
    EXPECT_EQ(o.block, bytes) << given;
  }
  EXPECT_EQ(take(o, "steady", ""), "");
  EXPECT_EQ(o.vary, false);
  EXPECT_EQ(take(o, "one-way", ""), "");
  EXPECT_EQ(o.both_ways, false);
}

TEST(SetupOptions, RefusesWhatNoPickerWouldTake) {
  // Several rows lie just past a value taken above: 32768 samples after 32767, 1000 files after
  // 999, 31G after 30G, a block of 511 after 512 and 17M after 16MiB.
  const struct {
    const char* name;
    const char* value;
  } bad[] = {{"size", "64mb"}, {"size", "-1"},   {"size", ""},          {"samples", "32768"},
             {"samples", "0"}, {"size", "0B"},   {"size", "3"},         {"samples", "2x"},
             {"every", "7"},   {"every", "-5"},  {"files", "1000"},     {"at", "24:30"},
             {"at", "7"},      {"until", ""},    {"below", "30000001"}, {"below", "31G"},
             {"below", ""},    {"below", "1.5"}, {"count", "1.5"},      {"count", "10000"},
             {"block", "511"}, {"block", "17M"}, {"block", ""},         {"block", "1G"}};
  for (const auto& b : bad) {
    SetupOptions o;
    EXPECT_NE(take(o, b.name, b.value), "") << b.name << " " << b.value;
  }
}

TEST(SetupOptions, EachProgramHasTheOptionsOfItsSetup) {
  auto names = [](const Variant& v) {
    std::vector<std::string> n;
    for (const OptionRow& o : setup_options(v)) n.push_back(o.name);
    return n;
  };
  const std::vector<std::string> tester = names(tester_variant());
  const std::vector<std::string> krload = names(krload::krload_variant());
  auto has = [](const std::vector<std::string>& l, const char* n) {
    return std::find(l.begin(), l.end(), n) != l.end();
  };
  EXPECT_TRUE(has(tester, "below") && has(tester, "count") && has(tester, "at"));
  EXPECT_FALSE(has(tester, "continuous"));
  EXPECT_FALSE(has(krload, "below") || has(krload, "count"));
  EXPECT_TRUE(has(krload, "continuous") && has(krload, "until") && has(krload, "files"));
  SetupOptions o;
  EXPECT_NE(take(o, "size", "1500B", krload::krload_variant()), "");  // no "-Other-"
  // The tester refuses 32768 samples, but krload takes the largest signed 32-bit number.
  EXPECT_EQ(take(o, "samples", "2147483647", krload::krload_variant()), "");
  EXPECT_NE(take(o, "below", "5", krload::krload_variant()), "");
  // Both programs' copies take a block size.
  EXPECT_TRUE(has(tester, "block") && has(krload, "block"));
}

TEST(SetupOptions, OptionsThatDoNotGoTogetherAndDurations) {
  SetupOptions o;
  o.below = 50;
  EXPECT_EQ(setup_options_conflict(o), "--below needs --count");
  o.count = 5;
  EXPECT_EQ(setup_options_conflict(o), "");
  // A threshold of 0 counts as off, so it no longer needs the count that 50 needed.
  o.below = 0;  // off
  o.count.reset();
  EXPECT_EQ(setup_options_conflict(o), "");

  // Durations come back in milliseconds and a number without a unit is in seconds: 15m is 15 x 60
  // x 1,000 = 900,000. A refused text gives nullopt, not 0.
  EXPECT_EQ(parse_duration("90"), 90'000);
  EXPECT_EQ(parse_duration("15m"), 900'000);
  EXPECT_EQ(parse_duration("2H"), 7'200'000);
  EXPECT_EQ(parse_duration("0s"), std::nullopt);
  EXPECT_EQ(parse_duration("1.5m"), std::nullopt);
  EXPECT_EQ(parse_duration("400d"), std::nullopt);
}

}  // namespace
}  // namespace kr::app
