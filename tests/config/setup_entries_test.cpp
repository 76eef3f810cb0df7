// The Setup pickers that take typed entries: numbers, locations and the schedule, with
// what each refuses and what an accepted entry stores and shows.
#include <filesystem>
#include <ostream>
#include <string>

#include "config/load_file.h"
#include "config/rules.h"
#include "platform/clock/calendar.h"
#include "tests/support/setup_fixture.h"

namespace kr::app {
namespace {

using test::SetupTest;

// One typed entry and whether the window should take it; the sample and transfer size tests share
// this type.
struct NumberCase {
  const char* typed;
  bool accepted;
};
// GoogleTest finds this overload by argument type and uses it to show the typed text when a case
// fails.
void PrintTo(const NumberCase& c, std::ostream* os) {
  *os << '"' << c.typed << '"';
}

class SetupSamples : public SetupTest, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(SetupSamples, SamplesFitSixteenBits) {
  const NumberCase& c = GetParam();
  // Starts from 7, which no accepted case types, so a refused entry can be seen to leave the old
  // value in place.
  UPDCONFIG(t(), "iterations", 7);
  term.type(c.typed).keys({key::Enter});
  // A refused entry keeps the window open, so ITERATIONS would wait for more input without this
  // Esc.
  if (!c.accepted) term.keys({key::Esc});
  ITERATIONS(t());
  EXPECT_TRUE(term.script_done());
  EXPECT_EQ(beeps(), c.accepted ? 0 : 1);
  const int64_t expect = c.accepted ? text_to_int(c.typed) : 7;
  EXPECT_EQ(stored().ITERATIONS, expect);
  EXPECT_EQ(text(11, 56, 9), format_int(expect, 9));
}

// 32767 is the largest signed 16-bit value and 32768 the first one beyond it. Zero is allowed,
// negative numbers are not, and a lone "-" is no number.
INSTANTIATE_TEST_SUITE_P(Numbers, SetupSamples,
                         ::testing::Values(NumberCase{"32767", true}, NumberCase{"0", true},
                                           NumberCase{"32768", false}, NumberCase{"-1", false},
                                           NumberCase{"-", false}));

TEST_F(SetupTest, RefusedSamplesLeaveTheEntryOpen) {
  std::string label;
  term.then([&] { label = text(15, 26, 18); }).type("99999").keys({key::Enter});
  // The first digit replaces the refused 99999, so the entry becomes 25 and not 9999925.
  term.type("25").keys({key::Enter});
  ITERATIONS(t());
  EXPECT_EQ(label, "Number of Samples:");
  EXPECT_EQ(beeps(), 1);
  EXPECT_EQ(stored().ITERATIONS, 25);
  EXPECT_EQ(prompt(), "Make selection with cursor keys and press [ENTER]");
}

class SetupOtherSizes : public SetupTest, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(SetupOtherSizes, SizeMustFitThirtyTwoBits) {
  const NumberCase& c = GetParam();
  term.type(c.typed).keys({key::Enter});
  if (!c.accepted) term.keys({key::Esc});
  USERSIZE(t());
  EXPECT_TRUE(term.script_done());
  EXPECT_EQ(beeps(), c.accepted ? 0 : 1);
  // The load file is created only for an accepted size; a refused one leaves no file behind.
  EXPECT_EQ(exists("work/}@other.llf"), c.accepted);
  // A refusal leaves the record with no transfer size: the name "none" and size 0.
  EXPECT_EQ(stored().FS_NAME, c.accepted ? "}@other.llf" : "none");
  EXPECT_EQ(stored().FS_SIZE, c.accepted ? text_to_int(c.typed) : 0);
  if (c.accepted) {
    // The file really holds that many bytes, and an entry of 0 gives an empty file.
    EXPECT_EQ(read("work/}@other.llf").size(), static_cast<size_t>(stored().FS_SIZE));
  }
}

// 2147483648 is 2 to the power of 31, one more than a signed 32-bit size can hold.
INSTANTIATE_TEST_SUITE_P(Numbers, SetupOtherSizes,
                         ::testing::Values(NumberCase{"300", true}, NumberCase{"0", true},
                                           NumberCase{"-1", false},
                                           NumberCase{"2147483648", false}));

// Three characters for the drive plus 26 make 29, so the added backslash just fills the 30-column
// field.
const std::string long_dir = "C:\\" + std::string(26, 'd');  // 29 characters
const std::string too_long = long_dir + "x";                 // 30: no room for the "\"

struct LocationCase {
  std::string typed;
  std::string stored;   // nothing stored when empty
  std::string message;  // the message line, window row 4, column 8
};
void PrintTo(const LocationCase& c, std::ostream* os) {
  *os << '"' << c.typed << '"';
}

class SetupFromLocations : public SetupTest, public ::testing::WithParamInterface<LocationCase> {};

TEST_P(SetupFromLocations, LocationIsCheckedAndStoredWithItsBackslash) {
  const LocationCase& c = GetParam();
  std::filesystem::create_directory(path("TEST"));
  // long_dir must exist, or its case would be refused for a missing path instead of showing that
  // the length fits.
  std::filesystem::create_directory(path(std::string(26, 'd')));
  const bool accepted = !c.stored.empty();
  std::string message;
  term.type(c.typed).keys({key::Enter});
  // The message has to be read before Esc, while the window is still open.
  if (!accepted) term.then([&] { message = text(19, 25, 30); }).keys({key::Esc});
  SELECT_DRV_A(t());
  EXPECT_TRUE(term.script_done());
  EXPECT_EQ(beeps(), accepted ? 0 : 1);
  // Nothing was stored beforehand, so after a refusal both the record and the panel must still be
  // blank.
  EXPECT_EQ(stored().A_DRVPATH, c.stored);
  EXPECT_EQ(text(7, 46, 30), pad(c.stored, 30));
  if (!accepted) {
    EXPECT_EQ(message, pad(c.message, 30));
  }
  // Checking a location must not leave the program in another directory, whether the entry was
  // taken or refused.
  EXPECT_EQ(t().p.dos.current(), "C:\\work");
}

// A missing backslash is added, even to a bare "N:", and one already typed is not doubled. The
// overlong entry is refused with a beep but no message.
INSTANTIATE_TEST_SUITE_P(
    Locations, SetupFromLocations,
    ::testing::Values(LocationCase{"C:\\TEST", "C:\\TEST\\", ""},
                      LocationCase{"C:\\from\\", "C:\\from\\", ""}, LocationCase{"N:", "N:\\", ""},
                      LocationCase{long_dir, long_dir + "\\", ""},
                      LocationCase{"TEST", "", "       No drive specified"},
                      LocationCase{"C:\\nothere", "", "     Path does not exist!"},
                      LocationCase{"Q:\\", "", "         Invalid Drive"},
                      LocationCase{too_long, "", ""}));

TEST_F(SetupTest, FromWindowStartsWithTheStoredLocation) {
  UPDCONFIG(t(), "select_drv_a", "C:\\from\\");
  std::string shown;
  // Enter alone accepts the stored location as it stands, without a second backslash.
  term.then([&] { shown = text(17, 20, 40) + "|" + text(18, 25, 30); }).keys({key::Enter});
  SELECT_DRV_A(t());
  EXPECT_EQ(shown, "Drive and Subdirectory to Transfer From:|" + pad("C:\\from\\", 30));
  EXPECT_EQ(stored().A_DRVPATH, "C:\\from\\");
}

TEST_F(SetupTest, ToWindowStartsBlankInReadOnlyAndRefusesBlank) {
  // Read Only turns the To location into "NUL"; the window then starts blank instead of offering
  // that name.
  UPDCONFIG(t(), "selrwmode", 0);
  std::string shown, message;
  term.then([&] { shown = text(18, 25, 30); }).keys({key::Enter});
  // The first Enter, on the blank field, was refused, so this callback sees the message while the
  // same window waits for a real location.
  term.then([&] { message = text(19, 25, 30); }).type("N:\\").keys({key::Enter});
  SELECT_DRV_B(t());
  EXPECT_EQ(shown, std::string(30, ' '));
  EXPECT_EQ(message, pad("      No drive specified!", 30));
  EXPECT_EQ(beeps(), 1);
  EXPECT_EQ(stored().B_DRVPATH, "N:\\");
  EXPECT_EQ(text(8, 46, 30), pad("N:\\", 30));
}

TEST_F(SetupTest, ToWindowRefusesADriveThatMapsNowhere) {
  UPDCONFIG(t(), "select_drv_b", "C:\\to\\");
  std::string message;
  // Home comes first, so the field is edited and not replaced: Del removes the "C" and "Q" takes
  // its place, giving "Q:\to\".
  term.keys({key::Home, key::Del}).type("Q").keys({key::Enter});  // the drive letter typed over
  term.then([&] { message = text(19, 25, 30); }).keys({key::Esc});
  SELECT_DRV_B(t());
  EXPECT_EQ(message, pad("         Invalid Drive", 30));
  EXPECT_EQ(beeps(), 1);
  EXPECT_EQ(stored().B_DRVPATH, "C:\\to\\");
}

TEST_F(SetupTest, ToWindowRefusesAMissingDirectory) {
  UPDCONFIG(t(), "select_drv_b", "C:\\to\\");
  std::string message;
  // End keeps the old text, so the entry becomes "C:\to\gone", which does not exist.
  term.keys({key::End}).type("gone").keys({key::Enter});
  term.then([&] { message = text(19, 25, 30); }).keys({key::Esc});
  SELECT_DRV_B(t());
  EXPECT_EQ(message, pad("     Path does not exist!", 30));
  EXPECT_EQ(stored().B_DRVPATH, "C:\\to\\");
}

// Every entry window starts alike, numbers and locations: the first character typed replaces
// what the field holds, and an editing key first edits it from behind its end.
TEST_F(SetupTest, EntriesReplaceTheirValueOrEditItFromItsEnd) {
  enum class Picker { samples, from, to };
  // An empty stored text marks an entry that is refused and must leave the old value alone.
  struct Case {
    const char* what;
    Picker picker;
    std::vector<int> keys;
    std::string shown;  // the field just before Enter
    std::string stored;
  } cases[] = {
      {"samples typed", Picker::samples, {'3', '0', '0'}, "300", "300"},
      {"samples after Backspace", Picker::samples, {key::Backspace, '5'}, "15", "15"},
      {"samples after Left", Picker::samples, {key::Left, '5'}, "152", "152"},
      {"samples after End", Picker::samples, {key::End, '0'}, "120", "120"},
      {"to typed over NUL", Picker::to, {'N', ':', '\\'}, "N:\\", "N:\\"},
      {"from typed", Picker::from, {'N', ':'}, "N:", "N:\\"},
      {"from after Backspace",
       Picker::from,
       {key::Backspace, key::Backspace, key::Backspace, key::Backspace, key::Backspace, 't', 'o'},
       "C:\\to",
       "C:\\to\\"},
      {"from after End", Picker::from, {key::End, 'x'}, "C:\\from\\x", ""},
  };
  for (const Case& c : cases) {
    // Every row starts from the same values, since the row before may have stored new ones.
    UPDCONFIG(t(), "iterations", 12);
    UPDCONFIG(t(), "select_drv_a", "C:\\from\\");
    UPDCONFIG(t(), "selrwmode", 0);  // Read Only and back: the To location is "NUL"
    UPDCONFIG(t(), "selrwmode", 1);
    // Set along with the configuration so that both say Read/Write.
    t().g.cur_read_write = 1;
    const bool refused = c.stored.empty();
    std::string shown;
    for (int k : c.keys) term.keys({k});
    // Place and width of the entry field: the samples window has 12 columns in row 15, the
    // location windows 30 in row 18.
    const int row = c.picker == Picker::samples ? 15 : 18;
    const int col = c.picker == Picker::samples ? 45 : 25;
    const int width = c.picker == Picker::samples ? 12 : 30;
    term.then([&] { shown = text(row, col, width); }).keys({key::Enter});
    if (refused) term.keys({key::Esc});
    // Sounds add up over all rows, so only the difference belongs to this one.
    const int beeps_before = beeps();
    switch (c.picker) {
      case Picker::samples:
        ITERATIONS(t());
        EXPECT_EQ(stored().ITERATIONS, std::stoi(c.stored)) << c.what;
        break;
      case Picker::from:
        SELECT_DRV_A(t());
        EXPECT_EQ(stored().A_DRVPATH, refused ? "C:\\from\\" : c.stored) << c.what;
        break;
      case Picker::to:
        SELECT_DRV_B(t());
        EXPECT_EQ(stored().B_DRVPATH, c.stored) << c.what;
        break;
    }
    EXPECT_TRUE(term.script_done()) << c.what;
    EXPECT_EQ(shown, pad(c.shown, static_cast<size_t>(width))) << c.what;
    EXPECT_EQ(beeps() - beeps_before, refused ? 1 : 0) << c.what;
  }
}

// Schedule times are clock values (hundredths since midnight plus one); dates day numbers.
TEST_F(SetupTest, ScheduleWithATimeIsOn) {
  std::string labels;
  // Row 10 is the start date, which already shows 12/20/26 before anything is typed.
  term.then([&] { labels = text(8, 39, 13) + text(11, 39, 13) + "|" + text(10, 52, 8); });
  term.type("1030").keys({key::Enter}).type("1100").keys({key::Enter});
  // Typing replaces the start date, while the last Enter takes the end date just as it is offered.
  term.type("010285").keys({key::Enter, key::Enter});
  SETWAITS(t());
  EXPECT_EQ(labels, "Start time  :End date    :|12/20/26");
  // 10:30 is 37800 seconds after midnight, so the stored value is 3780001. The added one keeps
  // midnight apart from 0, which stands for no time.
  EXPECT_EQ(t().g.start_time, clock_value_of(10, 30));
  EXPECT_EQ(t().g.end_time, clock_value_of(11, 0));
  // Two-digit years reach into both centuries: 85 is read as 1985, while 27 in the next test is
  // 2027.
  EXPECT_EQ(t().g.start_date, day_number(1985, 1, 2));
  EXPECT_EQ(t().g.end_date, day_number(2026, 12, 20));
  EXPECT_EQ(t().g.schedule_on, 1);
  EXPECT_EQ(text(17, 52, 3), "On ");
}

TEST_F(SetupTest, ScheduleWithoutTimesIsOffEvenWithDates) {
  // Starts switched on, so the 0 below must have been written by SETWAITS.
  t().g.schedule_on = 1;
  // The first two Enters leave both times blank; only a date is typed.
  term.keys({key::Enter, key::Enter}).type("030427").keys({key::Enter, key::Enter});
  SETWAITS(t());
  EXPECT_EQ(t().g.schedule_on, 0);
  EXPECT_EQ(t().g.start_date, day_number(2027, 3, 4));
  EXPECT_EQ(text(17, 52, 3), "Off");
}

TEST_F(SetupTest, ImpossibleTimesAndDatesAreRefused) {
  // 25 is no hour, so the start time stays open and takes 2359 instead. The single Enter after it
  // leaves the end time blank.
  term.type("2500").keys({key::Enter}).type("2359").keys({key::Enter});
  term.keys({key::Enter});
  term.type("023027").keys({key::Enter}).type("022827").keys({key::Enter});
  term.type("13").keys({key::Enter}).type("123126").keys({key::Enter});  // month 13, then 12/31
  SETWAITS(t());
  // One beep for each refusal: 25:00, February 30 and month 13.
  EXPECT_EQ(beeps(), 3);
  EXPECT_EQ(t().g.start_time, clock_value_of(23, 59));
  EXPECT_EQ(t().g.start_date, day_number(2027, 2, 28));
  EXPECT_EQ(t().g.end_date, day_number(2026, 12, 31));
}

TEST_F(SetupTest, EscKeepsTheEntriesAlreadyLeft) {
  // Enter leaves the start time and stores it; Esc comes while 1000 is still being typed, so the
  // end time is dropped.
  term.type("0915").keys({key::Enter}).type("1000").keys({key::Esc});
  SETWAITS(t());
  EXPECT_EQ(t().g.start_time, clock_value_of(9, 15));
  EXPECT_EQ(t().g.end_time, 0);
  // The start time is kept, yet leaving by Esc has not switched the schedule on.
  EXPECT_EQ(t().g.schedule_on, 0);
  EXPECT_EQ(text(17, 52, 3), "Off");
  EXPECT_EQ(prompt(), "Make selection with cursor keys and press [ENTER]");
}

TEST_F(SetupTest, ScheduleShowsWhatWasEntered) {
  t().g.start_time = clock_value_of(9, 5);
  t().g.start_date = day_number(2027, 1, 2);
  std::string shown;
  term.then([&] { shown = text(8, 52, 5) + "|" + text(9, 52, 5) + "|" + text(10, 52, 8); });
  term.keys({key::Esc});
  SETWAITS(t());
  // Hours and months below ten get a leading blank, minutes and days a leading zero. A time of 0
  // shows only its colon.
  EXPECT_EQ(shown, " 9:05|  :  | 1/02/27");
}

// A working directory whose path is longer than a DOS path may be: looking at a location
// comes back to it all the same, and the information line shows its end.
TEST_F(SetupTest, AWorkingDirectoryBeyondDosLengthsIsAlwaysRestored) {
  std::string deep = path("work");
  // Six levels of 49 characters each add 294, enough by themselves to pass 255.
  for (int i = 0; i < 6; ++i) deep += "/" + std::string(48, static_cast<char>('a' + i));
  deep += "/end";
  std::filesystem::create_directories(deep);
  std::filesystem::current_path(deep);
  // Without a path this long the rest of the test would prove nothing, so it stops here.
  ASSERT_GT(t().p.dos.current().size(), 255u);

  term.type("C:\\from\\").keys({key::Enter});
  SELECT_DRV_A(t());
  EXPECT_EQ(stored().A_DRVPATH, "C:\\from\\");
  // Compared with the real path and not its DOS form, so that a shortened name cannot hide a wrong
  // directory.
  EXPECT_EQ(std::filesystem::current_path(), deep);
  CHECKPATH(t(), "C:\\to\\", "to");
  EXPECT_EQ(std::filesystem::current_path(), deep);

  MEMCHECK(t());
  const std::string line = text(22, 1, 80);
  // The middle of the path gives way to "...", and the drive and last directory stay.
  const std::string end = "C:\\...\\end ";
  EXPECT_NE(line.find("Path = " + end), std::string::npos) << line;
  // The shortened path must also leave room for the version on the same line.
  EXPECT_NE(line.find("Version = 1.00S"), std::string::npos) << line;
}

}  // namespace
}  // namespace kr::app
