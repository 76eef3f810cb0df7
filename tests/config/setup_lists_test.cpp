// The Setup pickers that are pick lists: what each choice stores and shows, and the keys
// that close a list without a change.
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

#include "config/load_file.h"
#include "core/wide_settings.h"
#include "tests/support/setup_fixture.h"

namespace kr::app {
namespace {

using test::SetupTest;

// item is the entry's place in the list, counted from 1.
struct SizeCase {
  int item;
  int32_t bytes;
  const char* name;
};
// GoogleTest finds this by argument-dependent lookup and names the case with it; otherwise it
// would print the raw bytes of the struct, pointer included.
void PrintTo(const SizeCase& c, std::ostream* os) {
  *os << c.name;
}

class SetupTransferSizes : public SetupTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(SetupTransferSizes, ChoiceCreatesTheLoadFileAndShowsItsSize) {
  const SizeCase& c = GetParam();
  // The list opens on its first entry, so item 7 takes six Downs and item 1 none.
  downs(c.item - 1);
  term.keys({key::Enter});
  TRANS_SIZE(t());
  EXPECT_EQ(stored().FS_SIZE, c.bytes);
  EXPECT_EQ(stored().FS_NAME, c.name);
  // Stops the test here if the file is missing, because file_size below would throw.
  ASSERT_TRUE(exists(std::string("work/") + c.name));
  EXPECT_EQ(std::filesystem::file_size(path(std::string("work/") + c.name)),
            static_cast<uintmax_t>(c.bytes));
  EXPECT_EQ(text(10, 56, 9), format_int(c.bytes, 9));
  EXPECT_EQ(prompt(), "Make selection with cursor keys and press [ENTER]");
}

// The names are not all multiples of 1024 bytes: "}@64kb.llf" has 64 * 1024 = 65536, but
// "}@1024kb.llf" has 1000 * 1024 = 1024000.
INSTANTIATE_TEST_SUITE_P(Sizes, SetupTransferSizes,
                         ::testing::Values(SizeCase{1, 1024, "}@1kb.llf"},
                                           SizeCase{7, 65536, "}@64kb.llf"},
                                           SizeCase{11, 1024000, "}@1024kb.llf"}));

TEST_F(SetupTest, OtherSizeAsksForTheNumberOfBytes) {
  std::string label;
  // End jumps to the last entry, and Enter there opens an entry field. The label is read while
  // that field waits for its number.
  term.keys({key::End, key::Enter}).then([&] { label = text(15, 27, 16); });
  term.type("1000").keys({key::Enter});
  TRANS_SIZE(t());
  EXPECT_EQ(label, "Number of Bytes:");
  EXPECT_EQ(stored().FS_SIZE, 1000);
  // A typed size has no name of its own; the load file gets this fixed one whatever the number.
  EXPECT_EQ(stored().FS_NAME, "}@other.llf");
  EXPECT_EQ(read("work/}@other.llf").size(), 1000u);
  EXPECT_EQ(text(10, 56, 9), "     1000");
}

TEST_F(SetupTest, ContinuousStoresNoVariationAndSkipsTheVariableList) {
  // Starts from a variable interval of 30 seconds, so the zeros checked below must come from the
  // choice and not from the defaults.
  t().g.cur_randomize = 1;
  UPDCONFIG(t(), "intervals", 30);
  UPDCONFIG(t(), "memvars");
  term.keys({key::Enter});  // " Continuous ": no second list to answer
  INTERVALS(t());
  EXPECT_TRUE(term.script_done());
  EXPECT_EQ(stored().INTERVALS, 0);
  EXPECT_EQ(stored().RANDOMIZE, 0);
  EXPECT_EQ(t().g.cur_randomize, 0);
  EXPECT_EQ(text(12, 62, 3), "  0");
  EXPECT_EQ(text(12, 66, 11), "Continuous ");
  EXPECT_EQ(text(13, 56, 12), "Non-Variable");
}

TEST_F(SetupTest, AnyOtherFrequencyAsksVariableOrNot) {
  std::string list;
  downs(6);  // "  2 Minutes "
  // Reads both rows of the second list while it waits. The next Enter then takes its first entry,
  // "Variable".
  term.keys({key::Enter}).then([&] { list = text(17, 48, 14) + text(18, 48, 14); });
  term.keys({key::Enter});  // " Variable     "
  INTERVALS(t());
  EXPECT_EQ(list, " Variable      Non-Variable ");
  // Kept in seconds: 2 minutes are 2 * 60 = 120. The panel turns them back into "2" and "Minutes".
  EXPECT_EQ(stored().INTERVALS, 120);
  EXPECT_EQ(stored().RANDOMIZE, 1);
  EXPECT_EQ(text(12, 62, 3), "  2");
  EXPECT_EQ(text(12, 66, 10), "Minutes   ");
  EXPECT_EQ(text(13, 56, 12), "Variable    ");
}

TEST_F(SetupTest, FrequencyListIgnoresLeftAndRight) {
  // If Left or Right closed this list, Down and Esc would be left over and script_done() would be
  // false.
  term.keys({key::Left, key::Right, key::Down, key::Esc});
  INTERVALS(t());
  EXPECT_TRUE(term.script_done());
  EXPECT_EQ(stored().INTERVALS, 0);
}

TEST_F(SetupTest, ReadOnlyMakesTheToLocationNul) {
  // A real To location is stored first, so that its replacement by NUL can be seen.
  UPDCONFIG(t(), "select_drv_b", "C:\\to\\");
  term.keys({key::Down, key::Enter});
  SELRWMODE(t());
  EXPECT_EQ(stored().READ_WRITE, 0);
  // The rules go with this: read only with another To location gives code 55, and Read/Write with
  // NUL gives 50.
  EXPECT_EQ(stored().B_DRVPATH, "NUL");
  EXPECT_EQ(text(14, 56, 14), "Read Only     ");
  // The panel adds a colon that the stored name does not have.
  EXPECT_EQ(text(8, 46, 30), pad("NUL:", 30));

  term.keys({key::Enter});  // back to Read/Write: "NUL" stays until a To location is entered
  SELRWMODE(t());
  EXPECT_EQ(stored().READ_WRITE, 1);
  EXPECT_EQ(stored().B_DRVPATH, "NUL");
  EXPECT_EQ(text(14, 56, 14), "Read/Write    ");
}

TEST_F(SetupTest, DirectionIsStoredAndShown) {
  term.keys({key::Down, key::Enter});
  DIRECTION(t());
  EXPECT_EQ(t().g.cur_direct_mode, 1);
  EXPECT_EQ(stored().DIRECT_MODE, 1);
  EXPECT_EQ(text(15, 56, 15), "Bi-Directional ");
  // Enter alone picks "Uni-Directional" although the other mode is in force: the list opens on its
  // first entry, not on the current choice.
  term.keys({key::Enter});
  DIRECTION(t());
  EXPECT_EQ(stored().DIRECT_MODE, 0);
  EXPECT_EQ(text(15, 56, 15), "Uni-Directional");
}

TEST_F(SetupTest, MultipleFileNamesTakeACount) {
  std::string label;
  term.keys({key::Down, key::Enter}).then([&] { label = text(8, 45, 23); });
  term.type("3").keys({key::Enter});
  CACHE_PROMPT(t());
  EXPECT_EQ(label, "Number of Target Files:");
  // The count and the on/off flag are separate fields and must agree; the flag is also kept in
  // memory as cur_fill_cache.
  EXPECT_EQ(stored().CACHE_HITS, 3);
  EXPECT_EQ(stored().FILL_CACHE, 1);
  EXPECT_EQ(t().g.cur_fill_cache, 1);
  EXPECT_EQ(text(16, 52, 24), pad("3 Unique File Names", 24));
}

TEST_F(SetupTest, MultiFileGoesOffBySingleNameEscOrZero) {
  // Single file name; a count left with Esc; a count of 0; a refused count, then Esc.
  const std::function<void()> scripts[] = {
      [&] { term.keys({key::Enter}); },
      [&] {
        term.keys({key::Down, key::Enter, key::Esc});
      },
      [&] {
        term.keys({key::Down, key::Enter}).type("0").keys({key::Enter});
      },
      [&] {
        // The refused "-2" leaves the field open, so Esc is still needed to get out of it.
        term.keys({key::Down, key::Enter}).type("-2").keys({key::Enter, key::Esc});
      },
  };
  for (const auto& script : scripts) {
    // Multi-file mode is switched on with 5 names before each script, so every way out has
    // something to undo.
    t().g.cur_fill_cache = 1;
    UPDCONFIG(t(), "cache_mode", 5);
    // This just queues the keys; CACHE_PROMPT takes them.
    script();
    CACHE_PROMPT(t());
    EXPECT_TRUE(term.script_done());
    EXPECT_EQ(stored().CACHE_HITS, 0);
    EXPECT_EQ(stored().FILL_CACHE, 0);
    EXPECT_EQ(t().g.cur_fill_cache, 0);
    EXPECT_EQ(text(16, 52, 25), pad("Off", 25));
  }
}

TEST_F(SetupTest, NegativeCountIsRefused) {
  // The "4" replaces the refused text instead of adding to it, so 4 is stored.
  term.keys({key::Down, key::Enter}).type("-2").keys({key::Enter}).type("4").keys({key::Enter});
  CACHE_PROMPT(t());
  EXPECT_EQ(beeps(), 1);
  EXPECT_EQ(stored().CACHE_HITS, 4);
}

// A bare rate is in Kbytes, and the suffixes count in thousands, in either case of letter: "110m"
// is 110 * 1000 = 110000 and "1.5G" is 1.5 * 1000000 = 1500000.
struct ThresholdCase {
  const char* rate;
  const char* count;
  uint8_t on;
  const char* panel;        // row 18 from column 52, trailing blanks left out
  int32_t kbs;              // the rate the setup holds
  // A 16-bit field, so a rate above 32767 is held as 32767.
  int16_t lowkbs;           // what LOWKBS holds of it
  // Eight digits with leading zeros, filled in when the rate does not fit LOWKBS: 32767 leaves
  // them all zero, 32768 gives "00032768".
  const char* bucket_rate;  // the first 8 characters of BIT_BUCKET
};
void PrintTo(const ThresholdCase& c, std::ostream* os) {
  *os << c.rate << " for " << c.count;
}

class SetupThresholdEnable : public SetupTest,
                             public ::testing::WithParamInterface<ThresholdCase> {};

TEST_P(SetupThresholdEnable, EnableTakesRateAndCount) {
  const ThresholdCase& c = GetParam();
  std::string window;
  // Both rows are read before anything is typed, which is why the expected text shows 0 for rate
  // and count.
  term.keys({key::Enter}).then([&] { window = text(12, 41, 24) + "|" + text(13, 41, 30); });
  term.type(c.rate).keys({key::Enter}).type(c.count).keys({key::Enter});
  SETHRESHOLD(t());
  EXPECT_EQ(window, "When average ETR is less|than 0        for 0    samples");
  // A count of 0 switches the threshold off, but the rate of 5 typed with it is still kept.
  EXPECT_EQ(t().g.thresholds_on, c.on);
  EXPECT_EQ(t().g.cur_low_kbs, c.kbs);
  EXPECT_EQ(stored().LOWKBS, c.lowkbs);
  EXPECT_EQ(stored().BIT_BUCKET.view().substr(0, 8), c.bucket_rate);
  // The picker must leave the other 24 characters alone: positions 8 to 15 hold the block size.
  EXPECT_EQ(stored().BIT_BUCKET.view().substr(8), std::string(24, '0'));
  // Puts the two fields together again: for 110000, LOWKBS says 32767 and the bucket "00110000",
  // and the result is 110000.
  EXPECT_EQ(stored_low_kbs(stored()), c.kbs);
  EXPECT_EQ(stored().THRE_MAX, text_to_int(c.count));
  // The text must fit 24 columns. "< 5 ETR for 3 Samples" takes 21; with 32767 and 2, "Samples"
  // would make 25, so it becomes "Spls"; with 30000000 and 9999 even that would make 28, so the
  // word goes.
  EXPECT_EQ(text(18, 52, 24), pad(c.panel, 24));
  // Opened again, the picker shows the rate as it was set.
  term.keys({key::Enter}).then([&] { window = text(13, 41, 30); }).keys({key::Esc});
  SETHRESHOLD(t());
  // 13 columns are "than " and the eight digits of the largest rate, 30000000.
  EXPECT_EQ(window.substr(0, 13), pad("than " + std::to_string(c.kbs), 13));
}

INSTANTIATE_TEST_SUITE_P(
    Thresholds, SetupThresholdEnable,
    ::testing::Values(
        ThresholdCase{"5", "3", 1, "< 5 ETR for 3 Samples", 5, 5, "00000000"},
        ThresholdCase{"1000", "1000", 1, "< 1000 ETR for 1000 Spls", 1000, 1000, "00000000"},
        ThresholdCase{"5", "0", 0, "Off", 5, 5, "00000000"},
        // Past what LOWKBS holds, it holds the nearest rate and the bucket the rate.
        ThresholdCase{"32767", "2", 1, "< 32767 ETR for 2 Spls", 32767, 32767, "00000000"},
        ThresholdCase{"32768", "2", 1, "< 32768 ETR for 2 Spls", 32768, 32767, "00032768"},
        ThresholdCase{"110000", "5", 1, "< 110000 ETR for 5 Spls", 110000, 32767, "00110000"},
        ThresholdCase{"110m", "5", 1, "< 110000 ETR for 5 Spls", 110000, 32767, "00110000"},
        ThresholdCase{"1.5G", "3", 1, "< 1500000 ETR for 3 Spls", 1500000, 32767, "01500000"},
        // No room for the suffix: the numbers are what counts.
        ThresholdCase{"30G", "9999", 1, "< 30000000 ETR for 9999", 30000000, 32767, "30000000"}));

struct ImpossibleThreshold {
  // Decides where the bad text goes in the key script below.
  int field;  // 1 the rate, 2 the sample count
  const char* typed;
};
void PrintTo(const ImpossibleThreshold& c, std::ostream* os) {
  *os << "field " << c.field << " \"" << c.typed << '"';
}

class SetupThresholdRefusal : public SetupTest,
                              public ::testing::WithParamInterface<ImpossibleThreshold> {};

// A threshold that can never be reached is refused with a beep and the entry stays open
// for a value that can.
TEST_P(SetupThresholdRefusal, ANegativeRateOrCountIsRefused) {
  const ImpossibleThreshold& c = GetParam();
  term.keys({key::Enter});
  // The count is asked for after the rate, so a bad count needs a good rate first. For field 2 the
  // keys are 5, the bad text, 3; for field 1 they are the bad text, 5, 3. Both end with a rate of
  // 5 and a count of 3.
  if (c.field == 2) term.type("5").keys({key::Enter});
  term.type(c.typed).keys({key::Enter});
  if (c.field == 1) term.type("5").keys({key::Enter});
  term.type("3").keys({key::Enter});
  SETHRESHOLD(t());
  EXPECT_TRUE(term.script_done());
  // One refusal gives one beep; a second would mean that a good value was turned down too.
  EXPECT_EQ(beeps(), 1);
  EXPECT_EQ(t().g.cur_low_kbs, 5);
  EXPECT_EQ(t().g.cur_thre_max, 3);
  EXPECT_EQ(t().g.thresholds_on, 1);
  EXPECT_EQ(stored().LOWKBS, 5);
  EXPECT_EQ(text(18, 52, 24), pad("< 5 ETR for 3 Samples", 24));
}

// 30000001 is one past the largest rate taken. "1.5" is refused although "1.5G" is taken, because
// the result must be whole Kbytes; "0.0005M" would be half of one.
INSTANTIATE_TEST_SUITE_P(
    Thresholds, SetupThresholdRefusal,
    ::testing::Values(ImpossibleThreshold{1, "-1"}, ImpossibleThreshold{2, "-1"},
                      ImpossibleThreshold{1, "-999"}, ImpossibleThreshold{2, "-"},
                      // Past 30 GB/s, a part of a Kbyte, no unit known.
                      ImpossibleThreshold{1, "30000001"}, ImpossibleThreshold{1, "31G"},
                      ImpossibleThreshold{1, "1.5"}, ImpossibleThreshold{1, "0.0005M"},
                      ImpossibleThreshold{1, "110K"}));

TEST_F(SetupTest, DisableClearsTheThreshold) {
  // Sets a working threshold in memory, and "memvars" below stores it, so that Disable has values
  // to clear in both places.
  t().g.cur_low_kbs = 5;
  t().g.cur_thre_max = 3;
  t().g.thresholds_on = 1;
  UPDCONFIG(t(), "memvars");
  term.keys({key::Down, key::Enter});
  SETHRESHOLD(t());
  EXPECT_EQ(t().g.thresholds_on, 0);
  EXPECT_EQ(t().g.cur_low_kbs, 0);
  EXPECT_EQ(t().g.cur_thre_max, 0);
  EXPECT_EQ(stored().LOWKBS, 0);
  EXPECT_EQ(stored().THRE_MAX, 0);
  EXPECT_EQ(text(18, 52, 25), pad("Off", 25));
}

// Esc, Left and Right close these lists, leave the setup alone and put the screen back.
TEST_F(SetupTest, ListsCloseWithoutAChange) {
  const std::pair<const char*, void (*)(Tester&)> pickers[] = {
      {"TRANS_SIZE", TRANS_SIZE},     {"SELECT_RAND", SELECT_RAND},   {"SELRWMODE", SELRWMODE},
      {"DIRECTION", DIRECTION},       {"CACHE_PROMPT", CACHE_PROMPT}, {"SETHRESHOLD", SETHRESHOLD},
      {"INTERVALS (Esc)", INTERVALS},
  };
  for (const auto& [name, picker] : pickers) {
    for (int k : {key::Esc, key::Left, key::Right}) {
      // The frequency list stays open on Left and Right, so the script would run out with the
      // picker still waiting.
      if (picker == INTERVALS && k != key::Esc) continue;
      STATUS(t(), "pull_down");
      // Screen and file are read just before the picker runs, so a difference afterwards is its
      // doing.
      const std::string before = cells();
      const std::string file = read("work/krconfig.dat");
      // Down moves the bar off the first entry, so a picker that stored the highlighted entry on
      // closing would be noticed.
      term.keys({key::Down, k});
      picker(t());
      EXPECT_TRUE(term.script_done()) << name << " " << k;
      EXPECT_EQ(cells(), before) << name << " " << k;
      // Comparing the file's whole content catches a change in any field, not just in the one this
      // picker sets.
      EXPECT_EQ(read("work/krconfig.dat"), file) << name << " " << k;
    }
  }
}

}  // namespace
}  // namespace kr::app
