// The cell renderer: the graph screen's texts, labels and points on text cells.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/graphics/cells_render.h"
#include "platform/graphics/kit.h"
#include "testbed/kit_screens.h"

namespace kr::gk {
namespace {

std::u32string row_text(const CellGrid& g, int r) {
  std::u32string s;
  for (int c = 0; c < g.cols; ++c) s += g.at(r, c).ch;
  return s;
}
std::u32string u32(std::string_view s) {
  return std::u32string(s.begin(), s.end());
}
bool braille(char32_t ch) {
  return ch >= 0x2800 && ch <= 0x28FF;
}

struct Found {
  int row = -1, col = -1;
};
// Where a text shows whole, searching from the bottom row up.
Found find(const CellGrid& g, std::string_view text) {
  for (int r = g.rows - 1; r >= 0; --r)
    if (const size_t at = row_text(g, r).find(u32(text)); at != std::u32string::npos)
      return {r, int(at)};
  return {};
}

std::string first_difference(const CellGrid& a, const CellGrid& b) {
  for (int r = 0; r < a.rows; ++r)
    for (int c = 0; c < a.cols; ++c)
      if (!(a.at(r, c) == b.at(r, c)))
        return std::to_string(r) + "," + std::to_string(c) + ": " +
               std::to_string(int(a.at(r, c).ch)) + "/" + std::to_string(a.at(r, c).attr) +
               " against " + std::to_string(int(b.at(r, c).ch)) + "/" +
               std::to_string(b.at(r, c).attr);
  return "";
}

// The row of a left Y label: its three characters from the cell nearest x 20.
int label_col(const CellGrid& g) {
  return int(std::lround(20.0 * g.cols / 1350));
}
int label_row(const CellGrid& g, const std::string& label) {
  for (int r = 0; r < g.rows; ++r)
    if (row_text(g, r).substr(size_t(label_col(g)), 3) == u32(label)) return r;
  return -1;
}

Kit run_screen() {
  Kit kit;
  test::open_graph_screen(kit);
  return kit;
}

TEST(CellRenderer, LegendLinesStandOnRowsOfTheirOwnInTheirColours) {
  const Kit kit = run_screen();
  const CellGrid g = render_cells(kit.list, 25, 80);
  struct {
    const char* text;
    int row, col;
    Attr attr;
  } want[] = {
      {"From   :", 18, 6, 0x0F},
      {"C:\\KR\\FROM", 18, 15, 0x0B},
      {"Freq.  :", 22, 6, 0x0F},
      {"Multi-File:", 23, 6, 0x0F},
      {"Off", 23, 18, 0x0B},
      {"Start  :", 18, 37, 0x0F},
      {"Status :", 23, 37, 0x0F},
      {"PgUp= +Y Scale", 18, 59, 0x0E},
      {"Esc =  Quit", 20, 59, 0x0E},
      {"Korvalen", 24, 66, 0x0E},
      {"Start 01/02/25 at", 24, 6, 0x0C},
  };
  for (const auto& w : want) {
    const Found f = find(g, w.text);
    EXPECT_EQ(f.row, w.row) << w.text;
    EXPECT_EQ(f.col, w.col) << w.text;
    if (f.row >= 0) {
      EXPECT_EQ(g.at(f.row, f.col).attr, w.attr) << w.text;
    }
  }
}

// Every text of the screen shows whole: none overwrites another, at the smallest size and
// at a larger one.
TEST(CellRenderer, NoTextOverwritesAnother) {
  const Kit kit = run_screen();
  for (const auto& [rows, cols] : {std::pair{25, 80}, std::pair{40, 120}, std::pair{30, 100}}) {
    const CellGrid g = render_cells(kit.list, rows, cols);
    for (const Op& op : kit.list.ops())
      if (const auto* t = std::get_if<Text>(&op); t && t->y < 976) {
        EXPECT_GE(find(g, t->text).row, 0) << t->text << " at " << rows << " x " << cols;
      }
  }
}

TEST(CellRenderer, YLabelsTakeOneRowEachUpTheScreen) {
  const Kit kit = run_screen();
  for (const auto& [rows, cols] : {std::pair{25, 80}, std::pair{40, 120}}) {
    const CellGrid g = render_cells(kit.list, rows, cols);
    int last = rows;
    for (int k = 0; k < 16; ++k) {
      const std::string label = std::string(test::left_labels_2).substr(size_t(k) * 3, 3);
      const int row = label_row(g, label);
      ASSERT_GE(row, 0) << label;
      EXPECT_LT(row, last) << label;  // each label above the one before
      last = row;
      EXPECT_EQ(g.at(row, label_col(g)).attr, make_attr(pc::white, pc::black));
    }
  }
}

// A point of a value lands on the row of that value's label, as braille dots in the graph's
// colour; the axis is dots along the row of the label 0.
TEST(CellRenderer, PointsLandOnTheRowsOfTheirLabels) {
  for (const auto& [rows, cols] : {std::pair{25, 80}, std::pair{40, 120}}) {
    Kit kit = run_screen();
    const int values[] = {0, 50, 100, 150};
    for (const int v : values) TIMEDATA(kit, v * 5, 0, 0, 0);  // x 105, 110, 115, 120
    const CellGrid g = render_cells(kit.list, rows, cols);
    for (size_t i = 0; i < 4; ++i) {
      const std::string label =
          std::string(test::left_labels_2).substr(size_t(values[i] / 10) * 3, 3);
      const int row = label_row(g, label);
      ASSERT_GE(row, 0);
      const int col = int((105 + 5 * i) * cols / 1350);
      const Cell& cell = g.at(row, col);
      EXPECT_TRUE(braille(cell.ch)) << "value " << values[i] << " at " << rows << " x " << cols;
      EXPECT_EQ(cell.attr & 0x0F, pc::yellow) << "value " << values[i];
    }
  }
}

// A series of one sample stands on the frame's dot column; its stroke shows in the cell
// beside the frame.
TEST(CellRenderer, ALonePointShowsBesideTheFrame) {
  Kit kit = run_screen();
  DATASTORE(kit, 500, 0, 0, 0);
  XYGRAPH(kit, 100, 225, 5, 0, 14);  // at 100 units, the label 100's height
  const CellGrid g = render_cells(kit.list, 25, 80);
  const int row = label_row(g, "100");
  ASSERT_GE(row, 0);
  const Cell& beside = g.at(row, 99 * 80 / 1350 + 1);
  EXPECT_TRUE(braille(beside.ch)) << int(beside.ch);
  EXPECT_EQ(beside.attr & 0x0F, pc::yellow);
}

TEST(CellRenderer, ClearingThePlotLeavesTheFrameAndTheLabels) {
  Kit kit = run_screen();
  for (int v = 0; v < 100; ++v) TIMEDATA(kit, (v % 30) * 25, 0, 0, 0);
  DRAWLINE(kit, 200, 300, 1100, 900, 0, 0, 12);
  CLRWIN(kit, 101, 226, 1249, 975);
  const CellGrid g = render_cells(kit.list, 25, 80);
  int frame = 0;
  for (int r = 0; r <= 17; ++r)
    for (int c = 0; c < 80; ++c) {
      const Cell& cell = g.at(r, c);
      if (!braille(cell.ch)) continue;
      EXPECT_EQ(cell.attr & 0x0F, pc::white) << r << "," << c;  // only the frame's dots
      ++frame;
    }
  EXPECT_GE(frame, 2 * 18 + 2 * 68);  // both sides and the top and bottom across
  EXPECT_GE(find(g, "150").row, 0);
  EXPECT_LT(find(g, "- X Axis").row, 0);  // the titles in the plot went with it
}

TEST(CellRenderer, ALaterClearHidesOnlyWhatWasDrawnBeforeIt) {
  Kit kit = run_screen();
  SAYSTRING(kit, 675, 250, 16, 8, 14, "Quit (Y/N)? ");
  CLRLINE(kit, 490, 250, 24);
  SAYSTRING(kit, 675, 250, 16, 8, 14, "Again");
  const CellGrid g = render_cells(kit.list, 25, 80);
  EXPECT_LT(find(g, "Quit (Y").row, 0);
  const Found f = find(g, "Again");
  ASSERT_GE(f.row, 0);
  EXPECT_EQ(g.at(f.row, f.col).attr, make_attr(pc::yellow, pc::dark_grey));
}

// Drawing only what changed gives the screen a whole drawing gives: after each sample, a
// scroll, a scale change and a cleared question.
TEST(CellRenderer, DrawingOnlyTheDamageMatchesAWholeDrawing) {
  for (const auto& [rows, cols] : {std::pair{25, 80}, std::pair{37, 111}}) {
    Kit kit = run_screen();
    CellGrid shown = render_cells(kit.list, rows, cols);
    kit.list.take_damage();
    for (int n = 1; n <= 260; ++n) {
      test::show_sample(kit, n, (n * 37) % 160);
      if (n == 3 || n == 240) {
        CLRWIN(kit, 101, 226, 1249, 975);
        LABELY(kit, 20, 223, 49, 3, 1, 0, 15, test::left_labels_2);
        CLIPWIN(kit, 0, 0, 1349, 975);
      }
      if (n == 100) SAYSTRING(kit, 675, 250, 16, 8, 14, "Quit (Y/N)? ");
      if (n == 101) CLRLINE(kit, 490, 250, 24);
      render_cells(kit.list, kit.list.take_damage(), shown);
      if (n % 20 == 0 || n < 5 || n == 101) {
        const CellGrid whole = render_cells(kit.list, rows, cols);
        ASSERT_EQ(first_difference(shown, whole), "")
            << "after sample " << n << " at " << rows << " x " << cols;
      }
    }
  }
}

}  // namespace
}  // namespace kr::gk
