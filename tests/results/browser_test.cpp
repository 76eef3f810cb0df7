/*
 * Drives the results browser, LDVIEW, with scripted keys over records put straight into the
 * results file, and reads the outcome back from the text screen by row and column. The whole
 * script is queued before LDVIEW is called: the keys, a snapshot of the screen and the Esc that
 * ends it. The checks rest on fixed positions: list rows 1 to 11 are screen rows 7 to 17, the
 * averages stand on row 19 and the prompt on row 24.
 */
#include "results/browser.h"

#include <limits>
#include <vector>

#include "core/config_summary.h"
#include "core/status.h"
#include "krprog/main_screen.h"
#include "platform/screen/keys.h"
#include "tests/support/tester_fixture.h"

namespace kr::app {
namespace {

// A bi-directional sample n: the Source-to-Target leg takes 0.5 s for odd and 1.5 s for
// even samples, the way back 0.25 s.
SnoRecord sample(int n) {
  // Clock values count hundredths of a second, hence the factor 100 below and the 25 for the way
  // back. Sample 2 starts at 9:00:02 and ends 150 later, at 9:00:03.50, which the list shows as
  // 9:00:03. As n also gives the seconds of both start times, keep it below 60.
  SnoRecord r;
  r.RECNO = static_cast<int16_t>(n);
  r.W_START = clock_value_of(9, 0, n);
  r.W_HOWLONG = n % 2 ? 0.5 : 1.5;
  r.W_FINISH = r.W_START + static_cast<int32_t>(r.W_HOWLONG * 100);
  r.W_KBSEC = 1 / r.W_HOWLONG;
  r.R_START = clock_value_of(9, 1, n);
  r.R_FINISH = r.R_START + 25;
  r.R_HOWLONG = 0.25;
  r.R_KBSEC = 4;
  return r;
}

class Browser : public test::TesterTest {
 protected:
  void SetUp() override {
    TesterTest::SetUp();
    draw_main_screen(t().p.screen());
    CURRENT_CONF(t(), 1);
    // At 1024 bytes a transfer the rate is simply 1 / seconds, as sample() puts it in the records,
    // so the expected averages follow from the mean duration alone.
    t().SNC.FS_SIZE = 1024;
    write_config(t());
    t().results.create();
  }
  void add(const SnoRecord& r) {
    // encode() fills the record that add() then appends, so the order matters. A failed
    // ASSERT_TRUE returns from this helper only; the calling test goes on.
    encode(r, t().results);
    ASSERT_TRUE(t().results.add());
  }
  void add_samples(int n) {
    for (int i = 1; i <= n; ++i) add(sample(i));
  }
  // The screen after the keys, before the Esc that leaves.
  Screen browse(const std::vector<int>& keys) {
    for (int k : keys) term.keys({k});
    Screen shown;
    term.then([&] { shown = screen(); }).keys({key::Esc});
    LDVIEW(t());
    return shown;
  }
  static int recno_at(const Screen& s, int list_row) {
    // std::stoi throws on a blank field, so ask only for list rows that hold a record.
    return std::stoi(s.text(6 + list_row, 38, 5));
  }
  static int bar_row(const Screen& s) {
    for (int r = 1; r <= 11; ++r)
      if (s.at(6 + r, 2).attr == attr::pulldown_bar) return r;
    return 0;
  }
};

TEST_F(Browser, FirstPageShowsBothDirectionsAndTheRateOfTheAverageDuration) {
  add_samples(25);
  // Row 24 is left out because the prompt is compared by its text at the end.
  const Screen::Saved before = screen().save(Rect{1, 1, 23, 80});
  const Screen s = browse({});
  EXPECT_EQ(s.at(3, 1).ch, U'╒');  // double top, single sides
  EXPECT_EQ(s.at(4, 1).ch, U'│');
  EXPECT_EQ(s.at(20, 80).ch, U'╛');
  EXPECT_EQ(s.text(4, 4, 16), "Source to Target");
  EXPECT_EQ(s.text(4, 46, 16), "Target to Source");
  for (auto [col, title] : {std::pair<int, const char*>{4, "Start"},
                            {14, "Finish"},
                            {24, "Secs"},
                            {31, "E.T.R."},
                            {39, "Rec#"},
                            {46, "Start"},
                            {56, "Finish"},
                            {66, "Secs"},
                            {73, "E.T.R."}})
    EXPECT_EQ(s.text(5, col, static_cast<int>(std::string(title).size())), title);
  // Row 2 of the list: sample 2.
  EXPECT_EQ(s.text(8, 3, 8), " 9:00:02");
  EXPECT_EQ(s.text(8, 13, 8), " 9:00:03");
  EXPECT_EQ(s.text(8, 22, 6), "  1.50");
  EXPECT_EQ(s.text(8, 29, 8), "    0.67");
  EXPECT_EQ(s.at(8, 37).ch, U'│');
  EXPECT_EQ(s.text(8, 38, 5), "    2");
  EXPECT_EQ(s.at(8, 43).ch, U'│');
  EXPECT_EQ(s.text(8, 45, 8), " 9:01:02");
  EXPECT_EQ(s.text(8, 55, 8), " 9:01:02");
  EXPECT_EQ(s.text(8, 64, 6), "  0.25");
  EXPECT_EQ(s.text(8, 71, 8), "    4.00");
  EXPECT_EQ(recno_at(s, 1), 1);
  EXPECT_EQ(recno_at(s, 11), 11);
  EXPECT_EQ(bar_row(s), 1);
  EXPECT_EQ(s.at(7, 79).attr, attr::pulldown_bar);  // the bar covers the whole row
  // 25 legs averaging 0.98 s: 1.02 Kbytes per second (the mean of the rates is 1.36).
  EXPECT_EQ(s.text(19, 4, 8), "Averages");
  EXPECT_EQ(s.text(19, 47, 8), "Averages");
  EXPECT_EQ(s.text(19, 22, 6), "  0.98");
  EXPECT_EQ(s.text(19, 29, 8), "    1.02");
  EXPECT_EQ(s.text(19, 64, 6), "  0.25");
  EXPECT_EQ(s.text(19, 71, 8), "    4.00");
  EXPECT_EQ(s.text(24, 2, 76), centred("Use cursor, PgUp and PgDn keys to browse results. ", 76));
  // Leaving restores the main screen and its prompt.
  EXPECT_EQ(screen().save(Rect{1, 1, 23, 80}).cells, before.cells);
  EXPECT_EQ(text(24, 2, 76), centred("Main Menu", 76));
}

// With 11 rows for 25 samples the last page starts at 25 - 11 + 1 = 15, so a second PgDn goes from
// 12 to 15, not 23. Down moves the bar first and scrolls once it is on the last row: of 12 Downs
// ten take it from row 1 to 11 and two scroll, which puts sample 3 on top. PgUp after End keeps
// the bar on row 11 while the top goes from 15 to 4.
TEST_F(Browser, KeysPageThroughTwentyFiveSamples) {
  add_samples(25);
  struct Case {
    std::vector<int> keys;
    int first, bar;  // sample on the first list row, row of the highlight bar
  } cases[] = {
      {{key::Up}, 1, 1},
      {std::vector<int>(10, key::Down), 1, 11},
      {std::vector<int>(12, key::Down), 3, 11},
      {{key::Down, key::Down, key::Down, key::Down, key::Down, key::Down, key::Down, key::Down,
        key::Down, key::Down, key::Down, key::Up},
       2,
       10},
      {{key::PgDn}, 12, 1},
      {{key::Down, key::PgDn}, 12, 2},
      {{key::PgDn, key::PgDn}, 15, 1},
      {{key::PgDn, key::PgDn, key::PgDn}, 15, 1},
      {{key::PgDn, key::PgUp}, 1, 1},
      {{key::PgUp}, 1, 1},
      {{key::CtrlPgDn}, 15, 11},
      {{key::End}, 15, 11},
      {{key::End, key::Down}, 15, 11},
      {{key::End, key::PgUp}, 4, 11},
      {{key::End, key::Up, key::Up, key::Up, key::Up, key::Up, key::Up, key::Up, key::Up, key::Up,
        key::Up, key::Up},
       14,
       1},
      {{key::PgDn, key::CtrlPgUp}, 1, 1},
      {{key::End, key::Home}, 1, 1},
      {{'x', key::Enter}, 1, 1},
  };
  for (const Case& c : cases) {
    // The records stay in place between cases; each call opens the browser afresh, with sample 1
    // on top and the bar on row 1.
    const Screen s = browse(c.keys);
    EXPECT_EQ(recno_at(s, 1), c.first) << c.keys.size() << " keys, first " << c.keys[0];
    EXPECT_EQ(recno_at(s, 11), std::min(c.first + 10, 25));
    EXPECT_EQ(bar_row(s), c.bar) << c.keys.size() << " keys, first " << c.keys[0];
  }
}

TEST_F(Browser, UniDirectionalShortRun) {
  for (int n = 1; n <= 3; ++n) {
    SnoRecord r = sample(n);
    // With no way back these fields are all 0. The numbers must then show as 0.00, and so must
    // their averages, although a rate worked out from a mean of 0 s would divide by zero.
    r.R_START = r.R_FINISH = 0;
    r.R_HOWLONG = r.R_KBSEC = 0;
    if (n == 2) r.W_KBSEC = 123456.78;  // too wide for 8 with 2 decimals: one goes
    add(r);
  }
  // Three records make no second page: sample 1 stays on top and the bar stops on row 3, the last
  // one filled, not on row 11.
  const Screen s = browse({key::PgDn, key::CtrlPgDn});
  EXPECT_EQ(s.text(8, 29, 8), "123456.8");
  EXPECT_EQ(s.text(7, 45, 8), std::string(8, ' '));  // a clock value 0 shows blank
  EXPECT_EQ(s.text(7, 55, 8), std::string(8, ' '));
  EXPECT_EQ(s.text(7, 64, 6), "  0.00");
  EXPECT_EQ(s.text(7, 71, 8), "    0.00");
  EXPECT_EQ(s.text(19, 64, 6), "  0.00");
  EXPECT_EQ(s.text(19, 71, 8), "    0.00");
  EXPECT_EQ(recno_at(s, 1), 1);
  EXPECT_EQ(recno_at(s, 3), 3);
  EXPECT_EQ(s.text(10, 38, 5), "     ");
  EXPECT_EQ(bar_row(s), 3);
}

TEST_F(Browser, EveryFieldKeepsItsWidth) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // A number too wide for its field loses decimals until it fits: 12345.678 needs 8 places, then
  // 7, so the 6 columns get 12346. Stars appear when even the whole number is too wide:
  // 9,999,999.99 rounds to 10000000, which fills 8 columns but not 6. NaN and infinity give stars
  // as well.
  struct Case {
    int16_t recno;
    double secs, rate;
    const char* recno_shown;
    const char* secs_shown;  // 6 wide at column 22
    const char* rate_shown;  // 8 wide at column 29
  } cases[] = {
      {1, 0.5, nan, "    1", "  0.50", "********"},
      {2, inf, 2.0, "    2", "******", "    2.00"},
      {3, 1.5, 9'999'999.99, "    3", "  1.50", "10000000"},
      {4, 12'345.678, 10'000'000, "    4", " 12346", "10000000"},
      {5, 9'999'999.99, 1e12, "    5", "******", "********"},
      {9'999, 0.5, 2.0, " 9999", "  0.50", "    2.00"},
      {10'000, 0.5, 2.0, "10000", "  0.50", "    2.00"},
      {32'767, 0.5, 2.0, "32767", "  0.50", "    2.00"},
  };
  for (const Case& c : cases) {
    SnoRecord r = sample(1);
    r.RECNO = c.recno;
    r.W_HOWLONG = c.secs;
    r.W_KBSEC = c.rate;
    add(r);
  }
  const Screen s = browse({});
  for (const Case& c : cases) {
    const int row = 7 + static_cast<int>(&c - cases);
    EXPECT_EQ(s.text(row, 3, 8), " 9:00:01") << c.recno;
    EXPECT_EQ(s.text(row, 21, 1), " ") << c.recno;
    EXPECT_EQ(s.text(row, 22, 6), c.secs_shown) << c.recno;
    EXPECT_EQ(s.text(row, 28, 1), " ") << c.recno;
    EXPECT_EQ(s.text(row, 29, 8), c.rate_shown) << c.recno;
    EXPECT_EQ(s.at(row, 37).ch, U'│') << c.recno;
    EXPECT_EQ(s.text(row, 38, 5), c.recno_shown) << c.recno;
    EXPECT_EQ(s.at(row, 43).ch, U'│') << c.recno;
    EXPECT_EQ(s.text(row, 44, 35), "  9:01:01   9:01:01   0.25     4.00") << c.recno;
    EXPECT_EQ(s.at(row, 80).ch, U'│') << c.recno;
  }
  // The separators run from the titles to the averages, and the title stays over the number.
  for (int row : {4, 5, 6, 19}) {
    EXPECT_EQ(s.at(row, 37).ch, U'│') << row;
    EXPECT_EQ(s.at(row, 43).ch, U'│') << row;
  }
  EXPECT_EQ(s.text(5, 38, 5), " Rec#");
}

TEST_F(Browser, AveragesLeaveOutLegsThatAreNotNumbers) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  add_samples(2);  // 0.5 s and 1.5 s out, 0.25 s back
  SnoRecord damaged = sample(3);
  // A leg counts only if its duration and its rate are both finite. These 100 s are a valid number
  // but drop out with their rate; taken in, they would make the average (0.5 + 1.5 + 100) / 3 =
  // 34.00 instead of 1.00.
  damaged.W_HOWLONG = 100;
  damaged.W_KBSEC = nan;
  damaged.R_HOWLONG = inf;
  add(damaged);
  damaged = sample(4);
  damaged.W_HOWLONG = nan;
  damaged.R_KBSEC = inf;
  add(damaged);
  const Screen s = browse({});
  EXPECT_EQ(s.text(19, 22, 6), "  1.00");
  EXPECT_EQ(s.text(19, 29, 8), "    1.00");
  EXPECT_EQ(s.text(19, 64, 6), "  0.25");
  EXPECT_EQ(s.text(19, 71, 8), "    4.00");
}

TEST_F(Browser, AnEmptyResultsFileBeeps) {
  // All 25 rows are compared, the prompt included: with nothing to list, LDVIEW must leave the
  // screen untouched.
  const Screen::Saved before = screen().save(Rect{1, 1, 25, 80});
  LDVIEW(t());  // no key is read: the script is empty
  EXPECT_EQ(term.bells(), 1);
  EXPECT_EQ(screen().save(Rect{1, 1, 25, 80}).cells, before.cells);
}

}  // namespace
}  // namespace kr::app
