/*
 * Checks the run box by reading back the characters and attributes it leaves on the console's
 * screen, with a scripted terminal beneath. One test opens the box over a cleared screen, looks at
 * its parts, then lets it go out of scope to see the old contents return. The other keeps a single
 * box open and overwrites the same rows, so the order of its values matters.
 */
#include "run/run_box.h"

#include <gtest/gtest.h>

#include "platform/clock/calendar.h"
#include "platform/terminal/scripted_terminal.h"

namespace kr::app {
namespace {

class RunBoxTest : public ::testing::Test {
 protected:
  // Declared before term and con, which are built from it; members are constructed in this order.
  FakeClock clock{day_number(2026, 12, 20), clock_value_of(10, 0)};
  ScriptedTerminal term{&clock};
  ExitList exits;
  Console con{term, clock, exits};
  std::string text(int row, int col, int len) { return con.screen().text(row, col, len); }
  Attr attr_at(int row, int col) { return con.screen().at(row, col).attr; }
};

TEST_F(RunBoxTest, WindowLabelsAndShadowInTheirPlaces) {
  con.screen().clear(attr::base);
  {
    RunBox box(con);
    EXPECT_EQ(con.screen().at(12, 20).ch, U'╔');  // double-line frame, rows 12 to 19
    EXPECT_EQ(con.screen().at(19, 41).ch, U'╝');
    for (auto [r, c] : {std::pair{12, 20}, {16, 30}, {19, 41}}) EXPECT_EQ(attr_at(r, c), 0x1F);
    // The shadow lies one column right of the frame and one row below it, shifted by one cell: the
    // corners (12,42) and (20,20) keep the base attribute.
    for (auto [r, c] : {std::pair{13, 42}, {19, 42}, {20, 21}, {20, 42}})
      EXPECT_EQ(attr_at(r, c), attr::shadow) << r << "," << c;
    EXPECT_EQ(attr_at(12, 42), attr::base);
    EXPECT_EQ(attr_at(20, 20), attr::base);
    EXPECT_EQ(text(13, 23, 6), "Source");
    EXPECT_EQ(text(13, 34, 6), "Target");
    EXPECT_EQ(text(14, 22, 5), "Start");
    EXPECT_EQ(text(15, 22, 6), "Finish");
    EXPECT_EQ(text(16, 22, 4), "Time");
    EXPECT_EQ(text(17, 22, 6), "E.T.R.");
    EXPECT_EQ(text(18, 22, 7), "Samples");

    // The finish is half a second past 13:45:12 and still reads 13:45:12: the fraction is dropped,
    // not rounded up.
    box.show_leg("<<<", clock_value_of(13, 45, 10), clock_value_of(13, 45, 12, 50));
    EXPECT_EQ(text(13, 30, 3), "<<<");
    EXPECT_EQ(text(14, 32, 8), "13:45:10");
    EXPECT_EQ(text(15, 32, 8), "13:45:12");
  }
  EXPECT_EQ(text(13, 23, 6), "      ");  // closing puts back what was under it
  EXPECT_EQ(attr_at(16, 30), attr::base);
}

struct ValueCase {
  double value;
  const char* shown;  // the row from window column 10 to 21 (screen 29 to 40)
};

TEST_F(RunBoxTest, ValuesEndAtTheirFieldsEndAndAreNeverCut) {
  RunBox box(con);
  const ValueCase seconds[] = {
      {2.0, "       2.00 "},
      {0.003, "       0.00 "},
      {12345.678, "    12345.7 "},  // one decimal dropped to fit 7 characters
  };
  for (const ValueCase& c : seconds) {
    box.show_seconds(c.value);
    EXPECT_EQ(text(16, 29, 12), c.shown) << c.value;
  }
  // With one decimal 123456.789 would still take 8 characters, so it loses both and rounds to
  // 123457.
  const ValueCase etrs[] = {
      {25.0, "      25.00 "},
      {123456.789, "     123457 "},
      {98765432.1, "   98765432 "},  // wider than its field: grows to the left
      {1.5, "       1.50 "},         // and the wider value before it is gone
  };
  for (const ValueCase& c : etrs) {
    box.show_etr(c.value);
    EXPECT_EQ(text(17, 29, 12), c.shown) << c.value;
  }
  box.show_samples(32767);
  EXPECT_EQ(text(18, 29, 12), "      32767 ");
  EXPECT_EQ(text(17, 22, 6), "E.T.R.");
  EXPECT_EQ(con.screen().at(17, 41).ch, U'║');  // the frame stays whole
}

}  // namespace
}  // namespace kr::app
