// A whole command line parsed against its rows: what is refused, with which words, and
// whether the refusal points to --help; command-line text read as UTF-8.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/setup_options.h"
#include "krload/run_options.h"
#include "krprog/run_options.h"

namespace kr::app {
namespace {

// form_error is true where the line itself is malformed: a missing value, an unknown option, or
// options without --run. It is false where the line reads well but a value, a repeat or a
// combination is refused.
struct Refused {
  std::vector<std::string> args;
  std::string error;
  bool form_error;
};

TEST(CommandLine, RefusesEachContradictionRepeatAndEmptyRunWithOneWholeLine) {
  const Refused cases[] = {
      {{"--run", "--vary", "--steady"}, "--vary and --steady do not go together", false},
      {{"--run", "--read-write", "--read-only"},
       "--read-write and --read-only do not go together",
       false},
      {{"--run", "--one-way", "--both-ways"},
       "--one-way and --both-ways do not go together",
       false},
      {{"--run", "--size", "64", "--size=64"}, "--size is given twice", false},
      {{"--run", "--json", "--run"}, "--run is given twice", false},
      {{"--run", "--samples", "0"}, "--samples 0: from 1 to 32767 samples", false},
      {{"--run", "--size", "0B"}, "--size 0B: a load file of 0 bytes measures nothing", false},
      {{"--run", "--size", "3"},
       "--size 3: not a listed size (1 2 4 8 16 32 64 128 256 512 1024 2048 Kb; bytes as 1500B)",
       false},
      {{"--run", "--every", "7"},
       "--every 7: the seconds are one of 0 5 10 15 30 60 120 300 600 900",
       false},
      {{"--run", "--files", "1000"}, "--files 1000: from 0 to 999 file names", false},
      {{"--run", "--below", "50"}, "--below needs --count", false},
      {{"--run", "--every", "5\n9"},
       "--every 5\\n9: the seconds are one of 0 5 10 15 30 60 120 "
       "300 600 900",
       false},
      {{"--run", "--from", "F:\\\xff"},
       "--from F:\\\\xFF: not UTF-8 text, or a character the screen's code page 437 lacks",
       false},
      {{"--run", "--save", "NIGHT\x1b[2J"},
       "--save NIGHT\\e[2J: not UTF-8 text, or a character the screen's code page 437 lacks",
       false},
      {{"--run", "--save", "--json"},
       "option --save needs a value; --json is an option (--save=VALUE takes a value that begins "
       "with --)",
       true},
      {{"--run", "--nope"}, "unknown option --nope", true},
      {{"--samples", "3"}, "these options go with --run", true},
  };
  for (const Refused& c : cases) {
    const TesterCommand t = tester_command(c.args);
    // Labels a failure with the second argument, so every row needs at least two.
    EXPECT_EQ(t.error, c.error) << c.args[1];
    EXPECT_EQ(t.form_error, c.form_error) << c.error;
  }
}

// Text typed on a UTF-8 terminal is what the screen's entries would hold in code page 437.
TEST(CommandLine, NamesAndLocationsAreReadAsUtf8) {
  // The two bytes C3 A9 are one character in UTF-8 and the single byte 82 in code page 437.
  const TesterCommand c =
      tester_command({"--run", "--save", "r\xc3\xa9sum\xc3\xa9", "--from", "F:/\xc3\xa9/"});
  EXPECT_EQ(c.error, "");
  EXPECT_EQ(*c.save, "r\x82sum\x82");
  // from has its slashes turned into backslashes, while from_given keeps them as typed. Both are
  // already in code page 437.
  EXPECT_EQ(*c.setup.from, "F:\\\x82\\");
  EXPECT_EQ(c.setup.from_given, "F:/\x82/");
}

// --for by itself switches continuous on, but beside --samples it leaves it off, so the run then
// has both a count and a time limit. The upper limit for samples is 2147483647 here, against 32767
// for the tester.
TEST(CommandLine, KrloadNeedsAnEndItCanReachAndForAloneMeansContinuous) {
  const struct {
    std::vector<std::string> args;
    std::string error;
    bool continuous;
  } cases[] = {
      {{"--run", "--size", "64"},
       "a run needs --samples N, --continuous or --for DURATION: without one it copies nothing",
       false},
      {{"--run", "--for", "15m"}, "", true},
      {{"--run", "--for", "15m", "--samples", "5"}, "", false},
      {{"--run", "--continuous", "--for", "2h"}, "", true},
      {{"--run", "--samples", "5", "--continuous"},
       "--samples and --continuous do not go together",
       false},
      {{"--run", "--samples", "0", "--for", "1m"},
       "--samples 0: from 1 to 2147483647 samples",
       false},
  };
  for (const auto& c : cases) {
    const krload::LoadCommand l = krload::load_command(c.args);
    EXPECT_EQ(l.error, c.error) << c.args[1] << " " << c.args[2];
    // A refused line's setup is not looked at, so the continuous value in those rows is only a
    // filler.
    if (c.error.empty()) {
      EXPECT_EQ(l.setup.continuous, c.continuous) << c.args[2];
    }
  }
  // 15 minutes times 60 seconds times 1,000 is 900,000 ms.
  EXPECT_EQ(krload::load_command({"--run", "--for", "15m"}).for_ms, 900'000);
  // Asking for help is accepted without --run and without any end to the run.
  EXPECT_FALSE(krload::load_command({"--help"}).form_error);
  EXPECT_EQ(krload::load_command({"--help"}).error, "");
}

// Each row can be listed with what it takes, as a completion or a manual lists it.
TEST(CommandLine, EveryOptionIsARowWithItsValuesAndLimits) {
  // Rows are looked up by name without the leading dashes, and a name with no row gives a null
  // pointer. That is why the pointers are asserted before they are used.
  const std::vector<OptionRow> rows = tester_options();
  const OptionRow* every = find_row(rows, "every");
  ASSERT_NE(every, nullptr);
  EXPECT_EQ(
      allowed_values(*every, tester_variant()),
      (std::vector<std::string>{"0", "5", "10", "15", "30", "60", "120", "300", "600", "900"}));
  const OptionRow* size = find_row(rows, "size");
  ASSERT_NE(size, nullptr);
  // The sizes double from 1 to 2048, which makes twelve, the same list that the refusal of "--size
  // 3" spells out.
  EXPECT_EQ(allowed_values(*size, tester_variant()).size(), 12u);
  EXPECT_EQ(allowed_values(*size, tester_variant()).back(), "2048");
  EXPECT_EQ(limits_text(*find_row(rows, "samples"), tester_variant()), "1 to 32767");
  for (const char* name : {"run", "json", "save", "help", "version", "from", "below"})
    EXPECT_NE(find_row(rows, name), nullptr) << name;
  // A time limit belongs to krload's options alone, so the tester must not list it.
  EXPECT_EQ(find_row(rows, "for"), nullptr);
  EXPECT_NE(find_row(krload::load_options(), "for"), nullptr);
  const std::string usage = tester_usage();
  // The expected text includes the line breaks and the 21-column indent, so a change to the
  // wrapping or the column width fails here as well as a change of words. The bracketed values
  // come from the row, and go on a line of their own where they don't fit after the description.
  EXPECT_NE(
      usage.find("  --every SECONDS    Frequency: the seconds between samples (0: Continuous)\n"
                 "                     [one of 0 5 10 15 30 60 120 300 600 900]\n"),
      std::string::npos)
      << usage;
  // Here the limits fit, so they follow the description on the same line.
  EXPECT_NE(
      usage.find("  --samples N        Samples: how many samples the run takes [1 to 32767]\n"),
      std::string::npos);
  // The search starts in the middle of the description, so the wording before it can change
  // without failing this check.
  EXPECT_NE(usage.find("is below KBS\n                     KB/s, a KB of 1,000 bytes (0: off)\n"
                       "                     [0 to 30000000, or as 110M, 30G]\n"),
            std::string::npos)
      << usage;
  EXPECT_NE(
      usage.find("  --block SIZE       Block Size: the bytes each read and write of the timed "
                 "copy moves\n"
                 "                     (30000, the default: the figure old results mean)\n"
                 "                     [512 to 16777216, or as 64K, 1M]\n"),
      std::string::npos)
      << usage;
}

}  // namespace
}  // namespace kr::app
