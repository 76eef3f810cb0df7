// The display list: what a sequence of kit calls leaves in it, and that it stays bounded.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/graphics/kit.h"
#include "testbed/kit_screens.h"

namespace kr::gk {
namespace {

// Runs sequences of kit calls against a Kit and checks which operations its display list holds
// afterwards. Most tests start from graph_kit(), which sets driver_loaded before GETVIDEO because
// that call answers 0 without it, then opens an empty graph screen with SETHIRES. The table test
// folds the list into one line through summary(), while other tests read single operations for
// heights, colours and positions. Two long runs compare list sizes over time, so that repeated
// drawing cannot make the list grow.
Kit graph_kit() {
  Kit kit;
  kit.driver_loaded = true;
  SETVIDEO(kit, GETVIDEO(kit, 0));
  SETHIRES(kit, 0);
  return kit;
}

// The list in short: one word an operation ("T:text@x0,y", "L", "P4", "G3/5", "C").
std::string summary(const DisplayList& list) {
  std::string out;
  for (const Op& op : list.ops()) {
    if (!out.empty()) out += ' ';
    // The start is printed in thousandths because centred texts begin at fractions of a unit:
    // 641.25 becomes 641250.
    if (const auto* t = std::get_if<Text>(&op))
      out += "T:" + t->text + "@" + std::to_string(int(t->x0 * 1000)) + "," + std::to_string(t->y);
    else if (std::holds_alternative<Line>(op))
      out += "L";
    else if (const auto* p = std::get_if<Polyline>(&op))
      out += "P" + std::to_string(p->points.size());
    else if (const auto* g = std::get_if<TimeGraph>(&op)) {
      // Cleared slots stay in ys without a value, so the two counts differ after a clear: one new
      // point after three cleared ones gives G1/4.
      int standing = 0;
      for (const auto& y : g->ys) standing += y.has_value();
      out += "G" + std::to_string(standing) + "/" + std::to_string(g->ys.size());
    } else
      out += "C";
  }
  return out;
}

struct Case {
  const char* name;
  std::function<void(Kit&)> calls;
  const char* list;
};

TEST(DisplayList, HoldsWhatTheCallsLeave) {
  const Case cases[] = {
      {"a text starting at x", [](Kit& k) { SAYSTRING(k, 100, 181, 17, 0, 15, "From"); },
       "T:From@100000,181"},
      // 4 characters of 16.875 units centred on 675: from 675 - 33.75.
      {"a text centred on x", [](Kit& k) { SAYSTRING(k, 675, 600, 64, 8, 14, "Axis"); },
       "T:Axis@641250,600"},
      {"the same text again replaces it",
       [](Kit& k) {
         // Both words have seven characters and the same start, so the second covers the first
         // completely. In the next case two characters cover only two of five blanks, and the
         // other three still show.
         SAYSTRING(k, 790, 31, 1, 0, 12, "Waiting");
         SAYSTRING(k, 790, 31, 1, 0, 12, "Running");
       },
       "T:Running@790000,31"},
      {"a shorter text over a longer one keeps both",
       [](Kit& k) {
         SAYSTRING(k, 810, 91, 1, 0, 11, "     ");
         SAYSTRING(k, 810, 91, 1, 0, 11, "42");
       },
       "T:     @810000,91 T:42@810000,91"},
      {"a clear of a text's cells takes it and is not kept",
       [](Kit& k) {
         // Twelve characters centred on 675 span 573.75 to 776.25, inside the 24 cells cleared
         // from 490, which reach 895.
         SAYSTRING(k, 675, 250, 16, 8, 14, "Quit (Y/N)? ");
         CLRLINE(k, 490, 250, 24);
       },
       ""},
      {"a clear of part of a text is kept to hide that part",
       [](Kit& k) {
         // The clear starts at 150, inside a text that spans 100 to 336.25. The text has to stay
         // for its visible rest, and the clear has to follow it in the list to hide the part.
         SAYSTRING(k, 100, 1, 1, 0, 12, "Start 01/02/25");
         CLRLINE(k, 150, 1, 2);
       },
       "T:Start 01/02/25@100000,1 C"},
      {"a clear of nothing is not kept", [](Kit& k) { CLRWIN(k, 101, 226, 1249, 975); }, ""},
      {"the axes frame twice is four lines",
       [](Kit& k) {
         XYAXES(k, 99, 225, 1152, 755, 2, 0, 88, 15);
         XYAXES(k, 99, 225, 1152, 755, 2, 0, 88, 15);
       },
       "L L L L"},
      {"clearing the plot leaves the frame around it",
       [](Kit& k) {
         // The frame's sides stand at x 99 and 1251 and at y 225 and 980, all outside the cleared
         // 101 to 1249 by 226 to 975. Only the drawn line lies within and goes.
         XYAXES(k, 99, 225, 1152, 755, 0, 0, 88, 15);
         DRAWLINE(k, 300, 400, 900, 500, 0, 0, 14);
         CLRWIN(k, 101, 226, 1249, 975);
       },
       "L L L L"},
      {"a text outside the clipping window is not kept",
       [](Kit& k) {
         CLIPWIN(k, 0, 0, 1348, 975);
         SAYSTRING(k, 20, 1007, 1, 0, 15, " 80");
       },
       ""},
      {"labels cut into texts a step apart, each with its middle (3 up) at its height",
       [](Kit& k) { LABELY(k, 20, 223, 49, 3, 1, 0, 15, "  0 10 20"); },
       "T:  0@20000,211 T: 10@20000,260 T: 20@20000,309"},
      {"a label the clipping window would cut is left out",
       [](Kit& k) {
         // Each label's bottom is 12 below its given height: 897, 946 and 995. With 30 rows to a
         // text, 150 ends at 975 and just fits under the window's top.
         CLIPWIN(k, 0, 0, 1348, 975);
         LABELY(k, 20, 909, 49, 3, 1, 0, 15, "140150160");  // 160 would stand 995 to 1025
       },
       "T:140@20000,897 T:150@20000,946"},
      {"the series plotted and its statistics",
       [](Kit& k) {
         // P4 counts the zero sample as well: it keeps its place in the plotted series although
         // the statistics leave it out. The three lines are the mean and one deviation to each
         // side.
         for (const double v : {100.0, 200.0, 0.0, 300.0}) DATASTORE(k, v, 0, 0, 0);
         XYGRAPH(k, 100, 225, 5, 0, 14);
         STATS(k, 1150, 1, 0, 10);
       },
       "P4 L L L"},
      {"statistics of an empty series draw nothing",
       [](Kit& k) {
         XYGRAPH(k, 100, 225, 5, 0, 14);
         STATS(k, 1150, 1, 0, 10);
       },
       ""},
      {"a clear of the whole plot takes the points beyond the clipping window too",
       [](Kit& k) {
         TIMEGRAPH(k, 1250, 225, 5, 230, 2062, 0, 0, 0);
         CLIPWIN(k, 0, 0, 1348, 975);
         for (int v : {3000, 250, 90'000}) TIMEDATA(k, v, 0, 0, 0);  // 3225, 475, 90225 high
         // The clear stops at 975, the window's own top, so the heights 3225 and 90225 lie beyond
         // it and still have to go. Their three slots remain, without values.
         CLRWIN(k, 101, 226, 1249, 975);
       },
       "G0/3"},
      {"a clear holding a text's start and middle line takes all of it",
       [](Kit& k) {
         // The 45 characters run on to about x 899 and the rows to 180, past the clear's 650 and
         // 170. Covering the start and the middle line is enough to remove the text.
         SAYSTRING(k, 140, 151, 17, 0, 11, "File Name :C:\\KR\\SETS\\A NIGHT ON THE BACKBONE");
         CLRWIN(k, 140, 10, 650, 170);
       },
       ""},
      {"a time graph clear empties its slots but keeps their places",
       [](Kit& k) {
         TIMEGRAPH(k, 1250, 225, 5, 230, 2062, 0, 0, 0);
         for (int v : {250, 500, 0}) TIMEDATA(k, v, 0, 0, 0);
         CLRWIN(k, 101, 226, 1249, 975);
         TIMEDATA(k, 750, 0, 0, 0);
       },
       "G1/4"},
  };
  for (const Case& c : cases) {
    // A fresh kit for each case keeps a clipping window, series or time graph from carrying over
    // into the next.
    Kit kit = graph_kit();
    c.calls(kit);
    EXPECT_EQ(summary(kit.list), c.list) << c.name;
  }
}

TEST(DisplayList, StatisticsAreMeanAndPopulationDeviationOfTheGoodValues) {
  Kit kit = graph_kit();
  DATAPC(kit, 50);
  // 0 is a failed sample and stays out: mean 200, deviation sqrt(((100)^2 + 0 + 100^2) / 3).
  for (const double v : {100.0, 200.0, 0.0, 300.0}) DATASTORE(kit, v, 0, 0, 0);
  // STATS is given a length but no origin: its lines start at the 100 and 225 passed here and end
  // 1150 further on, at 1250.
  XYGRAPH(kit, 100, 225, 5, 0, 14);
  STATS(kit, 1150, 1, 0, 10);
  std::vector<std::pair<int, int>> lines;  // (y, colour)
  for (const Op& op : kit.list.ops())
    if (const auto* l = std::get_if<Line>(&op)) {
      EXPECT_EQ(l->a.x, 100);
      EXPECT_EQ(l->b.x, 1250);
      EXPECT_EQ(l->a.y, l->b.y);
      lines.push_back({l->a.y, l->colour});
    }
  // At 50 %: 225 + 100, and 225 + (200 +- 81.65) / 2.
  const std::vector<std::pair<int, int>> want = {{325, 10}, {366, 11}, {284, 11}};
  // Half of 81.65 is 40.82, so 365.82 and 284.18 round to 366 and 284. The order counts too: the
  // mean in the colour passed, then the upper and lower deviation in the next colour.
  EXPECT_EQ(lines, want);
  // The maximum is the stored value, not halved by the 50 % scale.
  EXPECT_EQ(GETMAX(kit), 300.0);
}

TEST(DisplayList, TimeGraphFillsFromTheLeftThenScrollsWithTheNewestAtItsEnd) {
  Kit kit = graph_kit();
  // With 230 slots 5 apart and the last at 1250, the first stands at 1250 - 229 * 5 = 105.
  TIMEGRAPH(kit, 1250, 225, 5, 230, 2062, 0, 0, 0);
  // One sample more than there are slots forces exactly one scroll: point 230 reaches 1250, and
  // point 231 would stand at 1255 but stays at 1250.
  for (int i = 1; i <= 231; ++i) {
    TIMEDATA(kit, i, 0, 0, 0);
    const TimeGraph& g = *kit.list.time_graph();
    ASSERT_EQ(g.x_of(g.ys.size() - 1), std::min(105 + (i - 1) * 5, 1250)) << "point " << i;
  }
  const TimeGraph& g = *kit.list.time_graph();
  ASSERT_EQ(g.ys.size(), 230u);
  EXPECT_EQ(*g.ys.front(), 225 + 2);   // the first point has gone; the second is at x 105
  EXPECT_EQ(*g.ys.back(), 225 + 231);  // the newest at x 1250
}

TEST(DisplayList, StaysTheSameSizeThroughALongRun) {
  Kit kit;
  test::open_graph_screen(kit);
  std::vector<size_t> sizes;
  for (int n = 1; n <= 3000; ++n) {
    test::show_sample(kit, n, 40 + n % 90);
    if (n % 500 == 0) {  // a scale change now and then
      CLRWIN(kit, 101, 226, 1249, 975);
      LABELY(kit, 20, 223, 49, 3, 1, 0, 15, test::left_labels_2);
      DATAPC(kit, 100);
      CLIPWIN(kit, 0, 0, 1349, 975);
    }
    // Sizes are taken only from sample 1000 on, when the 230 slots are long full and two scale
    // changes have passed. Every 250 samples catches the list both right after a scale change and
    // midway between two.
    if (n >= 1000 && n % 250 == 0) sizes.push_back(kit.list.ops().size());
  }
  for (size_t s : sizes) EXPECT_EQ(s, sizes.front());
  EXPECT_LT(sizes.front(), 100u);
}

// Paging through a graph: every page clears the plot, draws the labels, the frame, the
// series and its statistics again; the list keeps one of each.
TEST(DisplayList, PagesOfAGraphDoNotPileUp) {
  Kit kit = graph_kit();
  XYAXES(kit, 99, 225, 1152, 755, 2, 0, 88, 15);
  CLIPWIN(kit, 0, 0, 1348, 975);
  std::vector<size_t> sizes;
  for (int page = 1; page <= 40; ++page) {
    DATARESET(kit);
    // Values can reach 3495, which even at 25 % plots above the window's top at 975, so the next
    // page's clear must also take series that run out of the plot.
    for (int i = 0; i < 230; ++i) DATASTORE(kit, (i * page) % 700 * 5, 0, 0, 0);
    CLRWIN(kit, 101, 226, 1249, 975);
    LABELY(kit, 20, 223, 49, 3, 1, 0, 15, test::left_labels_2);
    DATAPC(kit, page % 2 ? 25 : 50);
    CLIPWIN(kit, 0, 0, 1349, 975);
    XYAXES(kit, 99, 225, 1152, 755, 2, 0, 88, 15);
    // The number is centred and grows from three digits to four at page 9 (1035), so its start
    // moves. Clearing the line first removes the old number wherever it began.
    CLRLINE(kit, 60, 181, 80);
    SAYSTRING(kit, 675, 181, 17, 8, 11, std::to_string(page * 115));
    XYGRAPH(kit, 100, 225, 5, 0, 14);
    STATS(kit, 1150, 1, 0, 10);
    sizes.push_back(kit.list.ops().size());
  }
  // Page 6 is the yardstick because it is even like page 40, so both are drawn at 50 %.
  EXPECT_EQ(sizes.back(), sizes[5]);
  // Equal sizes alone would not show a surplus series already present by page 6, so the series are
  // counted as well.
  EXPECT_EQ(std::count_if(kit.list.ops().begin(), kit.list.ops().end(),
                          [](const Op& op) { return std::holds_alternative<Polyline>(op); }),
            1);
}

TEST(DisplayList, TraceListsTheCallsWithTheirArguments) {
  Kit kit;
  std::vector<std::string> calls;
  // The kit writes to this vector through the pointer, so the vector has to outlive the traced
  // calls.
  kit.trace = &calls;
  kit.driver_loaded = true;
  EXPECT_EQ(GETCHR(kit, 2), 1);
  SAYSTRING(kit, 675, 250, 16, 8, 14, "Quit (Y/N)? ");
  SETTEXT(kit);
  const std::vector<std::string> want = {
      "GETCHR(2)", "SAYSTRING(675, 250, 16, 8, 14, \"Quit (Y/N)? \")", "SETTEXT()"};
  EXPECT_EQ(calls, want);
}

TEST(DisplayList, ModesAndDriverAnswers) {
  Kit kit;
  EXPECT_EQ(GETCHR(kit, 2), 0);
  EXPECT_EQ(GETVIDEO(kit, 0), 0);  // nothing to take over without a graph terminal
  kit.driver_loaded = true;
  EXPECT_EQ(GETVIDEO(kit, 0), 6);
  SETVIDEO(kit, 6);
  SETHIRES(kit, 0);
  EXPECT_TRUE(kit.graphics());
  SAYSTRING(kit, 100, 100, 1, 0, 15, "kept");
  SETTEXT(kit);
  EXPECT_FALSE(kit.graphics());
  EXPECT_EQ(kit.list.ops().size(), 1u);  // the list stays for the graph to come back
  SETHIRES(kit, 0);
  EXPECT_TRUE(kit.list.ops().empty());  // a new graph screen starts empty
}

TEST(DisplayList, GetstringEchoesAfterTheQuestionAndReturnsWhatWasTyped) {
  Kit kit = graph_kit();
  SAYSTRING(kit, 675, 250, 16, 8, 14, "Quit (Y/N)? ");
  // Only these two keys exist, so GETSTRING has to return once it has taken the y; a third read
  // would run past the vector.
  std::vector<int> keys = {262, 'y'};  // a key that is not a character is passed over
  size_t next = 0;
  EXPECT_EQ(GETSTRING(
                kit, [&] { return keys[next++]; }, 0, 150, 0, 1, 14),
            "y");
  // The echo is a text of its own at the end of the list. GETSTRING is passed no 250, so the
  // height checked below comes from the question before it.
  const auto& echo = std::get<Text>(kit.list.ops().back());
  EXPECT_EQ(echo.text, "y");
  EXPECT_EQ(echo.y, 250);
  EXPECT_EQ(static_cast<int>(echo.x0), 776);  // 675 + 6 cells of 16.875, rounded
}

// The first case sits on the smallest accepted size, 25 rows by 80 columns, with 8 colours. Each
// refused case fails in a single respect: no UTF-8, 2 colours, 24 rows or 79 columns.
TEST(DisplayList, TerminalThatCanGraph) {
  struct {
    bool utf8;
    int colours, rows, cols;
    bool can;
  } cases[] = {{true, 8, 25, 80, true},  {true, 256, 40, 120, true}, {false, 256, 25, 80, false},
               {true, 2, 25, 80, false}, {true, 8, 24, 80, false},   {true, 8, 25, 79, false}};
  for (const auto& c : cases)
    EXPECT_EQ(terminal_can_graph(c.utf8, c.colours, c.rows, c.cols), c.can)
        << c.colours << " " << c.rows << "x" << c.cols;
}

}  // namespace
}  // namespace kr::gk
