// The Y labels stand at the heights of the rates they name: in the picture (PCX, PCL and
// the Epson print are made from it) and on a terminal's cells of every size (sixel), the
// middle of each label's ink and the line of its rate lie within one pixel.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <vector>

#include "platform/graphics/kit.h"
#include "platform/graphics/pixel_layout.h"
#include "platform/graphics/pixel_render.h"
#include "platform/graphics/postscript.h"
#include "run/graph_scales.h"
#include "tests/support/ghostscript_page.h"
#include "tests/support/temp_dir.h"

namespace kr::app {
namespace {

// Rows of the raster between x0 and x1 holding the colour, gathered into runs: one run a
// label (its characters share their rows), from the top.
std::vector<std::pair<int, int>> ink_runs(const gk::Raster& r, int x0, int x1, int colour) {
  std::vector<std::pair<int, int>> runs;
  for (int y = 0; y < r.height; ++y) {
    bool ink = false;
    for (int x = x0; x < x1 && !ink; ++x) ink = r.at(x, y) == colour;
    if (!ink) continue;
    if (!runs.empty() && runs.back().second == y - 1)
      runs.back().second = y;
    else
      runs.emplace_back(y, y);
  }
  return runs;
}

// The graph screen's frame and labels at a level, and a line across the frame at the height
// of every label's rate (step k at 225 + 50 k).
gk::Kit labelled(int level) {
  gk::Kit kit;
  gk::SETVIDEO(kit, 6);
  gk::CLIPWIN(kit, 0, 0, 1348, 975);
  draw_labels(kit, level);
  gk::CLIPWIN(kit, 0, 0, 1349, 975);
  gk::XYAXES(kit, 99, 225, 1152, 755, 2, 0, 88, 15);
  for (int k = 1; k <= 15; ++k) gk::DRAWLINE(kit, 150, 225 + 50 * k, 1200, 225 + 50 * k, 0, 0, 14);
  return kit;
}

// For each label from the axis up: the middle of its ink against the middle of its rate's
// line (the axis for 0), in pixel rows.
void expect_at_their_rates(const gk::Raster& r, const gk::PixelLayout& lay, int level,
                           const std::string& what) {
  const int x0 = lay.column(15), x1 = lay.column(96);
  const std::vector<std::pair<int, int>> labels = ink_runs(r, x0, x1, 15);
  const std::vector<std::pair<int, int>> lines =
      ink_runs(r, lay.column(600), lay.column(600) + 1, 14);
  ASSERT_EQ(labels.size(), 16u) << what;  // 0 and 15 steps inside the frame
  ASSERT_EQ(lines.size(), 15u) << what;
  for (size_t k = 0; k < labels.size(); ++k) {
    // From the bottom: label k names step k.
    const auto& label = labels[labels.size() - 1 - k];
    const double label_mid = (label.first + label.second) / 2.0;
    double rate_mid;
    if (k == 0) {
      // The axis: the frame's bottom line.
      const int axis = lay.row(225);
      rate_mid = axis + (lay.line_width - 1) / 2.0;
    } else {
      const auto& line = lines[lines.size() - k];
      rate_mid = (line.first + line.second) / 2.0;
    }
    EXPECT_LE(std::abs(label_mid - rate_mid), 1.0) << what << " level " << level << " label " << k
                                                   << ": " << label_mid << " against " << rate_mid;
  }
}

TEST(GraphLabels, StandWithinAPixelOfTheirRatesInThePicture) {
  for (const int level : {1, 2, 4, 7, 11, 18}) {
    const gk::Kit kit = labelled(level);
    const gk::Raster r = gk::render_pixels(kit.list, 1);
    expect_at_their_rates(r, gk::PixelLayout::picture(), level, "picture");
  }
}

TEST(GraphLabels, StandWithinAPixelOfTheirRatesOnCellsOfEverySize) {
  const struct {
    int w, h;
  } cells[] = {{6, 13}, {7, 14}, {8, 16}, {9, 18}, {10, 20}, {12, 24}, {16, 32}};
  for (const auto& c : cells)
    for (const int rows : {25, 40})
      for (const int level : {2, 4, 11}) {
        const gk::PixelLayout lay = gk::PixelLayout::cells(rows, 80, c.w, c.h);
        const gk::Kit kit = labelled(level);
        const gk::Raster r = gk::render_pixels(kit.list, lay);
        expect_at_their_rates(r, lay, level,
                              std::to_string(c.w) + "x" + std::to_string(c.h) + " cells, " +
                                  std::to_string(rows) + " rows");
      }
}

// PostScript, read back by Ghostscript at 144 dots an inch: each label's ink and its rate's
// line within a dot.
TEST(GraphLabels, StandWithinADotOfTheirRatesInPostScript) {
  test::TempDir dir;
  for (const int level : {2, 4, 11}) {
    const gk::Kit kit = labelled(level);
    const std::string ps = dir.path().string() + "/graph.ps";
    std::ofstream(ps, std::ios::binary) << gk::encode_postscript(kit.list, gk::paper_palette(), "");
    const test::GhostscriptPage page(ps, dir.path().string() + "/graph.pgm");
    ASSERT_TRUE(page.ok());
    const auto labels = page.ink_runs(15, 96, 128);
    const auto lines = page.ink_runs(600, 601);
    // The lines from the top: 15 steps, then the frame's bottom.
    ASSERT_EQ(labels.size(), 16u) << level;
    ASSERT_GE(lines.size(), 16u) << level;
    for (size_t k = 0; k < 16; ++k) {
      const auto& label = labels[labels.size() - 1 - k];
      const auto& line = lines[lines.size() - 1 - k];
      EXPECT_LE(std::abs((label.first + label.second) / 2.0 - (line.first + line.second) / 2.0),
                1.0)
          << "level " << level << " label " << k << ": rows " << label.first << "-" << label.second
          << " against " << line.first << "-" << line.second;
    }
  }
}

}  // namespace
}  // namespace kr::app
