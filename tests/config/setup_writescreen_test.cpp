// WRITESCREEN: the panel line each key word rewrites, from the record and working copies.
#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/setup_fixture.h"

namespace kr::app {
namespace {

using test::SetupTest;

// Checks that WRITESCREEN rewrites the right panel line for a key word. A case puts its values
// into the record or the working copies, calls WRITESCREEN with the word and a value, and reads
// the text back at a fixed row and column. The same list of cases feeds the parameterised test and
// a check that runs through tester_echoes, so a word added to that table without a case here
// fails. A last test looks up words that ScreenWord must not find.
struct EchoCase {
  ScreenWord keyword;
  std::function<void(Tester&)> state;
  std::string value;
  int row, col;
  std::string shows;
};
void PrintTo(const EchoCase& c, std::ostream* os) {
  *os << c.keyword.word() << " -> \"" << c.shows << '"';
}

class SetupWriteScreen : public SetupTest, public ::testing::WithParamInterface<EchoCase> {};

TEST_P(SetupWriteScreen, KeyWordRewritesItsPanelLine) {
  const EchoCase& c = GetParam();
  // State comes first, because WRITESCREEN takes what it shows from there for the words called
  // with an empty value.
  c.state(t());
  WRITESCREEN(t(), c.keyword, c.value);
  EXPECT_EQ(text(c.row, c.col, static_cast<int>(c.shows.size())), c.shows);
}

// For iterations, whose number comes in the value argument, so nothing has to be set beforehand.
void none(Tester&) {}

// A static inside the function is built on first use, so the list exists whenever test
// registration or the table check asks for it, whatever the order of static initialisation.
const std::vector<EchoCase>& echo_cases() {
  // An interval above 60 seconds is shown in minutes, 900 / 60 = 15, while 60 itself stays in
  // seconds.
  static const std::vector<EchoCase> cases = {
      EchoCase{"select_drv_a", [](Tester& x) { x.SNC.A_DRVPATH = "C:\\from\\"; }, "", 7, 46,
               pad("C:\\from\\", 30)},
      EchoCase{"select_drv_b", [](Tester& x) { x.SNC.B_DRVPATH = "N:\\"; }, "", 8, 46,
               pad("N:\\", 30)},
      EchoCase{"trans_size", [](Tester& x) { x.SNC.FS_SIZE = 2048000; }, "", 10, 56, "  2048000"},
      EchoCase{"iterations", none, "250", 11, 56, "      250"},
      EchoCase{"intervals", [](Tester& x) { x.SNC.INTERVALS = 0; }, "", 12, 62, "  0 Continuous "},
      EchoCase{"intervals", [](Tester& x) { x.SNC.INTERVALS = 45; }, "", 12, 62, " 45 Seconds   "},
      EchoCase{"intervals", [](Tester& x) { x.SNC.INTERVALS = 60; }, "", 12, 62, " 60 Seconds   "},
      EchoCase{"intervals", [](Tester& x) { x.SNC.INTERVALS = 900; }, "", 12, 62, " 15 Minutes   "},
      EchoCase{"intervals",
               [](Tester& x) {
                 x.SNC.INTERVALS = 10;
                 x.g.cur_randomize = 1;
               },
               "", 13, 56, "Variable    "},
      EchoCase{"intervals",
               [](Tester& x) {
                 // With no interval there is nothing to vary, so the line says Non-Variable
                 // although the switch is on.
                 x.SNC.INTERVALS = 0;
                 x.g.cur_randomize = 1;
               },
               "", 13, 56, "Non-Variable"},
      EchoCase{"selrwmode", [](Tester& x) { x.g.cur_read_write = 1; }, "", 14, 56,
               "Read/Write    "},
      EchoCase{"selrwmode", [](Tester& x) { x.g.cur_read_write = 0; }, "", 8, 46, pad("NUL:", 25)},
      EchoCase{"direction", [](Tester& x) { x.g.cur_direct_mode = 1; }, "", 15, 56,
               "Bi-Directional "},
      EchoCase{"sethreshold",
               [](Tester& x) {
                 x.g.cur_low_kbs = 40;
                 x.g.cur_thre_max = 12;
               },
               "", 18, 52, "< 40 ETR for 12 Samples"},
      EchoCase{"sethreshold",
               [](Tester& x) {
                 x.g.cur_low_kbs = 40;
                 // A count of 0 turns the line to Off even with a rate of 40.
                 x.g.cur_thre_max = 0;
               },
               "", 18, 52, pad("Off", 25)},
      EchoCase{"cache_mode",
               [](Tester& x) {
                 x.g.cur_fill_cache = 1;
                 x.SNC.CACHE_HITS = 12;
               },
               "", 16, 52, pad("12 Unique File Names", 24)},
      EchoCase{"cache_prompt",
               [](Tester& x) {
                 // The switch decides here: the 12 stays in the record but the line says Off.
                 x.g.cur_fill_cache = 0;
                 x.SNC.CACHE_HITS = 12;
               },
               "", 16, 52, pad("Off", 25)},
      EchoCase{"setwaits", [](Tester& x) { x.g.schedule_on = 1; }, "", 17, 52, "On "}};
  return cases;
}

INSTANTIATE_TEST_SUITE_P(KeyWords, SetupWriteScreen, ::testing::ValuesIn(echo_cases()));

TEST(SetupWriteScreenTable, EveryWordOfTheTableIsTested) {
  for (const EchoEntry& e : tester_echoes) {
    const bool tested = std::any_of(echo_cases().begin(), echo_cases().end(),
                                    [&](const EchoCase& c) { return c.keyword.word() == e.word; });
    EXPECT_TRUE(tested) << e.word;
  }
}

TEST(SetupWriteScreenTable, OtherKeyWordsAreNoScreenWords) {
  // Written in the source such a word does not compile, so it can write nothing; from
  // data it is not found.
  for (const char* k : {"memvars", "config_menu", "", "select_drv"})
    EXPECT_FALSE(ScreenWord::find(k).has_value()) << k;
}

}  // namespace
}  // namespace kr::app
