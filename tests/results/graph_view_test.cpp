// The graph view: pages, scales, switches and comment, read from its display list.
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/graphics/pixel_render.h"
#include "platform/text/utf8.h"
#include "tests/support/graph_view_fixture.h"

namespace kr::app {
namespace {

using Labels = std::vector<std::string>;
class GraphView_ : public test::GraphViewTest {};

TEST_F(GraphView_, NoRecordsBeepsAndOpensNothing) {
  G_VIEW(t());
  EXPECT_EQ(beeps(), 1u);
  EXPECT_TRUE(t().kit.list.ops().empty());
}

TEST_F(GraphView_, PagesTheirSamplesAndLabels) {
  struct Case {
    int records;
    std::vector<int> keys;
    Labels labels;
    size_t points, beeps;
    double first;  // the rate of the page's first sample
  };
  const Case cases[] = {
      {100, {}, {"0", "115", "230"}, 100, 0, 1},
      {100, {key::End}, {"0", "115", "230"}, 100, 1, 1},  // End gives page 0
      {500, {key::End}, {"345", "460", "575"}, 156, 0, 345 % 50},
      {500, {key::End, key::Home}, {"0", "115", "230"}, 230, 0, 1},
      {500, {key::Right}, {"115", "230", "345"}, 230, 0, 115 % 50},
      {500, {key::Right, key::Right}, {"230", "345", "460"}, 230, 0, 230 % 50},
      {500, {key::Left}, {"0", "115", "230"}, 230, 1, 1},
      {500,
       {key::Right, key::Right, key::Right, key::Right, key::Right},
       {"575", "690", "805"},
       0,
       0,
       0},
  };
  for (const Case& c : cases) {
    next_case();
    add_samples(c.records);
    const size_t beeps_before = beeps();
    Labels labels;
    size_t points = 0;
    int first_y = 0;
    view(c.keys, [&] {
      labels = x_labels();
      points = plot() ? plot()->points.size() : 0;
      if (points) first_y = plot()->points[0].y;
    });
    EXPECT_EQ(labels, c.labels) << c.records << " records, " << c.keys.size() << " keys";
    EXPECT_EQ(points, c.points) << c.records << " records, " << c.keys.size() << " keys";
    if (points) {
      EXPECT_EQ(first_y, 225 + std::lround(c.first * 5 * 0.25));  // scale 4: 25 %
    }
    EXPECT_EQ(beeps() - beeps_before, c.beeps);
  }
}

TEST_F(GraphView_, APagePastTheHighestRecordNumberIsEmptyNotPageOne) {
  add_samples(300);
  GraphView v;
  v.page = 286;  // (286 - 1) x 115 = 32,775: past every 16-bit record number
  HORIZ_SCALE(t(), v);
  EXPECT_TRUE(t().kit.series.empty());
  EXPECT_EQ(x_labels(), (Labels{"32775", "32890", "33005"}));
  v.page = 2;
  HORIZ_SCALE(t(), v);
  EXPECT_EQ(t().kit.series.size(), 186u);  // samples 115 to 300
  EXPECT_EQ(t().kit.series.front(), 115 % 50 * 5);
}

// "Working..." stands while the page loads and goes when its labels are drawn.
TEST_F(GraphView_, APageLoadsUnderWorkingAndTakesThePagesSamplesByKey) {
  add_samples(400);
  std::vector<std::string> calls;
  t().kit.trace = &calls;
  GraphView v;
  v.page = 3;
  HORIZ_SCALE(t(), v);
  t().kit.trace = nullptr;
  ASSERT_GE(calls.size(), 4u);
  EXPECT_EQ(calls[0], "SAYSTRING(675, 1, 0, 8, 12, \"Working...\")");
  EXPECT_EQ(calls[1], "DATARESET()");
  EXPECT_EQ(calls[2], "DATASTORE(" + std::to_string(230 % 50 * 5) + ", 0, 0, 0)");
  EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                          [](const std::string& c) { return c.starts_with("DATASTORE"); }),
            171);                                  // samples 230 to 400
  EXPECT_EQ(calls.back(), "CLRLINE(574, 1, 12)");  // the whole box of "Working..."
}

TEST_F(GraphView_, StatisticsAreTheMeanAndPopulationDeviationOfThePagesGoodSamples) {
  struct Case {
    std::vector<double> rates;  // Kbytes per second; 0 is a failed sample
    std::vector<int> lines;     // heights of the mean, mean + sd, mean - sd at scale 4
    // Beside "Std. Dev. :", "Mean      :" and "Std. Dev. :" in the legend.
    std::vector<std::string> values;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {
      // mean 40, sd sqrt(800 / 3) = 16.33: 225 + 5 x rate x 25 % gives 275, 295.4, 254.6
      {{20, 40, 60}, {275, 295, 255}, {"+16.3", "40.0", "-16.3"}},
      // the failed sample and the one not a number do not count
      {{20, 0, 40, nan, 60}, {275, 295, 255}, {"+16.3", "40.0", "-16.3"}},
      // mean 25.75, sd 42.87: mean - sd is below the axis and not drawn
      {{1, 1, 1, 100}, {257, 311}, {"+42.9", "25.8", "-42.9"}},
      {{0, 0}, {}, {"", "", ""}},
      // Today's rates: whole Kbytes once a tenth does not fit in 8 characters.
      {{112640, 112640}, {775, 775}, {"+0.0", "112640.0", "-0.0"}},
      {{30720000, 30720000, 30720000}, {975, 975}, {"+0.0", "30720000", "-0.0"}},
  };
  for (const Case& c : cases) {
    next_case();
    add_samples(static_cast<int>(c.rates.size()), [&](int i) { return c.rates[size_t(i - 1)]; });
    std::vector<int> lines;
    std::vector<std::string> values;
    view({key::alt('S')}, [&] {
      lines = stat_lines();
      for (const int y : {91, 61, 31})
        for (const gk::Text* x : texts())
          if (x->y == y && x->x0 == 495) values.emplace_back(clip(x->text));
    });
    EXPECT_EQ(lines, c.lines) << c.rates.size() << " rates";
    EXPECT_EQ(values, c.values) << c.rates.size() << " rates";
  }
}

// A block size other than the default is told beside the run date, and goes with the
// file name and date when the comment takes the band.
TEST_F(GraphView_, ABlockSizeOtherThanTheDefaultIsToldBesideTheRunDate) {
  const struct {
    int32_t block;
    const char* shown;  // at (480, 121); "" for none
  } cases[] = {
      {30000, ""}, {1048576, "Block 1MiB"}, {4096, "Block 4KiB"}, {100000, "Block 100000B"}};
  for (const auto& c : cases) {
    next_case();
    add_samples(20);
    t().g.cur_block_size = c.block;
    std::string shown, with_comment = "?";
    view({}, [&] {
      for (const gk::Text* x : texts())
        if (x->y == 121 && x->x0 == 480) shown = x->text;
    });
    EXPECT_EQ(shown, c.shown) << c.block;
    t().SNC.COMMENTS = "Night";
    view({key::alt('C')}, [&] {
      with_comment.clear();
      // What the cells show at the block's place: nothing of it stays under the comment.
      for (const gk::Text* x : texts())
        if (x->y == 121 && x->x0 == 480) with_comment = x->text;
    });
    EXPECT_EQ(with_comment, "") << c.block;
    t().g.view_comment_on = 0;
  }
}

// The figures follow the page, and Alt-S off clears them with the legend's lines.
TEST_F(GraphView_, StatisticsFiguresFollowThePageAndGoWithTheSwitch) {
  add_samples(500, [](int i) { return i <= 230 ? 100.0 : 300.0; });
  std::string first, third;
  bool any_after_off = true;
  view({key::alt('S'), key::Right, key::Right, key::alt('S')}, [&] {
    any_after_off = false;
    for (const gk::Text* x : texts())
      if (x->x0 == 495 && !clip(x->text).empty()) any_after_off = true;
  });
  EXPECT_FALSE(any_after_off);
  t().g.view_stats_on = 0;
  view({key::alt('S')}, [&] { first = text_at(61, pad("100.0", 9)) ? "100.0" : ""; });
  view({key::End}, [&] { third = text_at(61, pad("300.0", 9)) ? "300.0" : ""; });
  EXPECT_EQ(first, "100.0");
  EXPECT_EQ(third, "300.0");  // the last page: samples 345 to 500
}

TEST_F(GraphView_, ScalesWrapOrStayOnThreeAndFourWithALargeRate) {
  struct Case {
    double top_rate;
    std::vector<int> keys;
    int percent;
  };
  const Case cases[] = {
      {100, {}, 25},                                            // opens at 4
      {100, {key::PgUp}, 200},                                  // 4 + 1 wraps to 1
      {100, {key::Up, key::Up}, 100},                           // Up acts as PgUp
      {100, {key::PgDn}, 50},                                   // 3
      {100, {key::Down, key::Down, key::Down, key::Down}, 25},  // 0 wraps to 4
      {523, {key::PgUp}, 50},                                   // 5 becomes 3
      {523, {key::PgUp, key::PgUp}, 25},                        // 4
      {523, {key::PgDn}, 50},                                   // 3
      {523, {key::PgDn, key::PgDn}, 25},                        // 2 becomes 4
      {522.9, {key::PgUp}, 200},
  };
  for (const Case& c : cases) {
    next_case();
    // The highest rate only among the first 230 samples counts (the set's highest, 590,
    // needs no level above 4).
    add_samples(300, [&](int i) { return i == 230 ? c.top_rate : i == 231 ? 590 : 10; });
    int percent = 0;
    view(c.keys, [&] { percent = t().kit.data_pc; });
    EXPECT_EQ(percent, c.percent) << c.top_rate << " with " << c.keys.size() << " keys";
  }
}

constexpr double M = 1024;

// The view opens at the level holding its first page's highest rate (never below 4), and
// the keys reach the level holding the set's highest; over 523 on the first page they keep
// to level 3 and up.
TEST_F(GraphView_, TodaysRatesOpenAtTheLevelHoldingThemAndTheKeysReachTheSetsHighest) {
  struct Case {
    double first, later;  // the first page's rate, and the rate from sample 300 on
    std::vector<int> keys;
    double percent;
  };
  const Case cases[] = {
      {110 * M, 110 * M, {}, 1000 / (10 * M)},          // level 11, "150M" at the top
      {110 * M, 110 * M, {key::PgUp}, 50},              // wraps to 3
      {110 * M, 110 * M, {key::PgDn}, 1000 / (5 * M)},  // 10
      {100, 110 * M, {}, 25},                           // 4 at old rates, as always
      {100, 110 * M, {key::PgUp}, 10},                  // 5: the set reaches 11
      {100, 110 * M, {key::Down, key::Down, key::Down, key::Down}, 1000 / (10 * M)},  // 0 is 11
      {100, 100, {key::PgUp}, 200},  // old rates: 4 + 1 is 1
  };
  for (const Case& c : cases) {
    next_case();
    add_samples(400, [&](int i) { return i < 300 ? c.first : c.later; });
    double percent = 0;
    view(c.keys, [&] { percent = t().kit.data_pc; });
    EXPECT_DOUBLE_EQ(percent, c.percent) << c.first << " with " << c.keys.size() << " keys";
  }
}

// A stored set of 110M (112,640 Kbytes a second): the line lies inside the frame at the
// label 110M, below the top label 150M, in the list and in the cells; the mean follows.
TEST_F(GraphView_, ASetAt110MShowsItsLineAtItsLabel) {
  add_samples(240, [](int) { return 110 * M; });
  std::vector<int> heights, lines;
  std::string label_row, top_row;
  view({key::alt('S')}, [&] {
    for (const gk::Point& p : plot()->points) heights.push_back(p.y);
    lines = stat_lines();
    const gk::CellGrid& g = term.graph();
    for (int r = 0; r < g.rows; ++r) {
      std::string row;
      for (int c = 0; c < g.cols; ++c) append_utf8(row, g.at(r, c).ch);
      if (row.substr(1, 4) == "110M") label_row = row;
      if (r == 0) top_row = row;
    }
  });
  ASSERT_EQ(heights.size(), 230u);
  for (const int y : heights) ASSERT_EQ(y, 225 + 11 * 50);
  ASSERT_FALSE(lines.empty());
  for (const int y : lines) EXPECT_EQ(y, 775);  // the mean, and no deviation from it
  EXPECT_EQ(top_row.substr(1, 4), "150M");
  // The line's braille dots run along the label's row, inside the frame.
  const std::u32string row = decode_utf8(label_row);
  ASSERT_EQ(row.size(), 80u);
  int dots = 0;
  for (size_t c = 6; c < 74; ++c) dots += row[c] > 0x2800 && row[c] <= 0x28FF;
  EXPECT_EQ(dots, 68) << label_row;
}

// A set of one sample showed nothing: its point stood on the frame. It is a mark beside it.
TEST_F(GraphView_, ASetOfOneSampleShowsAMarkBesideTheFrame) {
  add_samples(1, [](int) { return 110 * M; });
  gk::Raster r;
  Cell beside;
  view({}, [&] {
    r = gk::render_pixels(t().kit.list, 1);
    const gk::CellGrid& g = term.graph();
    for (int row = 0; row < g.rows; ++row) {
      std::string text;
      for (int c = 0; c < 5; ++c) append_utf8(text, g.at(row, c).ch);
      if (text.substr(1, 4) == "110M") beside = g.at(row, 99 * 80 / 1350 + 1);
    }
  });
  for (int x = 101; x <= 110; ++x) EXPECT_EQ(r.at(x, gk::raster_row(775)), 14) << x;
  EXPECT_EQ(fg_of(beside.attr), pc::yellow);
  EXPECT_GE(beside.ch, 0x2801u);
}

// What a page load, the comment switched on (one line) and off leave below the x axis:
// nothing of "Working...", nothing of "File Name :" under the X labels, the key legend
// whole again.
TEST_F(GraphView_, TheLegendBandKeepsNoSliverOfWhatWasCleared) {
  t().SNC.COMMENTS = "Only line";
  t().SNC.SAVED_AS = "C:\\KR\\SETS\\NIGHT";
  add_samples(300);
  const auto ink = [](const gk::Raster& r, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += r.at(x, gk::raster_row(y)) != 0;
    return n;
  };
  gk::Raster opened, paged, comment, back, scaled;
  view({key::Right, key::alt('C'), key::alt('C')},
       [&] { back = gk::render_pixels(t().kit.list, 1); });
  view({key::PgUp}, [&] { scaled = gk::render_pixels(t().kit.list, 1); });
  t().g.view_comment_on = 0;
  view({}, [&] { opened = gk::render_pixels(t().kit.list, 1); });
  view({key::Right}, [&] { paged = gk::render_pixels(t().kit.list, 1); });
  view({key::alt('C')}, [&] { comment = gk::render_pixels(t().kit.list, 1); });
  t().g.view_comment_on = 0;
  // "Working..." stood from 590 to 760, 1 to 31: only "Korvalen" is left on the bottom line.
  for (const gk::Raster* r : {&opened, &paged}) EXPECT_EQ(ink(*r, 500, 0, 850, 35), 0);
  // Under the X labels (181 up), above the one-line comment (110 to 140): nothing.
  EXPECT_EQ(ink(comment, 100, 141, 1350, 181), 0);
  EXPECT_GT(ink(comment, 560, 110, 790, 140), 0);  // the comment itself
  // Back from the comment, the key legend shows as at the opening.
  EXPECT_GT(ink(opened, 890, 121, 1170, 181), 0);
  EXPECT_EQ(ink(back, 890, 121, 1170, 181), ink(opened, 890, 121, 1170, 181));
  // A scale change clears the label columns above the band: the X label 230 under the
  // right one stays whole.
  EXPECT_GT(ink(opened, 1250, 181, 1302, 212), 0);
  EXPECT_EQ(ink(scaled, 1250, 181, 1302, 212), ink(opened, 1250, 181, 1302, 212));
}

TEST_F(GraphView_, SwitchesInEveryOrderAgreeWithTheScreen) {
  t().SNC.COMMENTS = "A quiet night on the backbone";
  struct Case {
    std::vector<int> keys;
    bool stats_legend, key_legend, comment, stat_lines;
  };
  const int S = key::alt('S'), C = key::alt('C');
  const Case cases[] = {
      {{}, true, true, false, false},
      {{S}, true, true, false, true},
      {{S, S}, false, true, false, false},
      {{C}, false, false, true, false},
      {{C, C}, false, true, false, false},
      {{S, C}, false, false, true, true},
      {{C, S}, false, false, true, true},
      {{S, C, C}, true, true, false, true},
      {{C, S, C}, true, true, false, true},
      {{S, C, S}, false, false, true, false},
      {{S, C, S, C}, false, true, false, false},
  };
  for (const Case& c : cases) {
    t().g.view_stats_on = t().g.view_comment_on = 0;
    add_samples(50);
    bool stats = false, keys = false, comment = false, lines = false, figures = false;
    view(c.keys, [&] {
      for (const gk::Text* x : texts())
        if (x->x0 == 495 && !clip(x->text).empty()) figures = true;
      stats = shows("Mean      :");
      keys = shows("PgUp = +Y Scale");
      comment = shows("A quiet night on the backbone");
      lines = !stat_lines().empty();
    });
    const std::string what = std::to_string(c.keys.size()) + " keys";
    EXPECT_EQ(stats, c.stats_legend) << what;
    EXPECT_EQ(keys, c.key_legend) << what;
    EXPECT_EQ(comment, c.comment) << what;
    EXPECT_EQ(lines, c.stat_lines) << what;
    // The lines' figures stand in the legend beside their names, where it shows.
    EXPECT_EQ(figures, c.stats_legend && c.stat_lines) << what;
    t().results.create();
  }
}

TEST_F(GraphView_, TheCommentSwitchKeptOnShowsTheCommentAtTheNextOpening) {
  t().SNC.COMMENTS = "Kept on";
  add_samples(20);
  view({key::alt('C')});
  bool comment = false, keys = true;
  view({}, [&] {
    comment = shows("Kept on");
    keys = shows("PgUp = +Y Scale");
  });
  EXPECT_TRUE(comment);
  EXPECT_FALSE(keys);
}

TEST_F(GraphView_, AOneLineCommentStandsCentredAndFourLinesFromTheLeft) {
  add_samples(20);
  t().SNC.COMMENTS = "Only line";
  const gk::Text* one = nullptr;
  view({key::alt('C')}, [&] { one = text_at(110, "Only line"); });
  ASSERT_NE(one, nullptr);
  EXPECT_DOUBLE_EQ(one->x0 + 9 * gk::char_width / 2, 675);
  t().g.view_comment_on = 0;
  t().SNC.COMMENTS = pad("First", 50) + pad("Second", 50) + pad("Third", 50) + "Fourth";
  std::vector<std::string> lines;
  view({key::alt('C')}, [&] {
    for (const auto& [y, s] :
         {std::pair{151, "First"}, {121, "Second"}, {91, "Third"}, {61, "Fourth"}})
      if (const gk::Text* x = text_at(y, s); x && x->x0 == 200) lines.push_back(s);
  });
  EXPECT_EQ(lines, (std::vector<std::string>{"First", "Second", "Third", "Fourth"}));
}

TEST_F(GraphView_, EscLeavesTextModeWithTheScreenAsItWas) {
  add_samples(10);
  const Screen before = screen();
  bool graph_shown = false;
  std::string title_row;
  view({}, [&] {
    graph_shown = term.graph_on();
    const gk::CellGrid& g = term.graph();
    for (int c = 0; c < g.cols; ++c) append_utf8(title_row, g.at(g.rows - 1, c).ch);
  });
  EXPECT_TRUE(graph_shown);  // the terminal showed the graph screen, not the text screen
  EXPECT_NE(title_row.find("Korvalen"), std::string::npos) << title_row;
  EXPECT_FALSE(term.graph_on());
  EXPECT_FALSE(t().kit.graphics());
  EXPECT_EQ(screen().text(3, 1, 80), before.text(3, 1, 80));
}

}  // namespace
}  // namespace kr::app
