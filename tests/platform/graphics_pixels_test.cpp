// The pixel renderer: glyphs where the font puts them, lines and clears to the pixel.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/graphics/kit.h"
#include "platform/graphics/pixel_render.h"
#include "tests/support/graph_screen.h"

namespace kr::gk {
namespace {

Kit graph_kit() {
  Kit kit;
  kit.driver_loaded = true;
  SETVIDEO(kit, GETVIDEO(kit, 0));
  SETHIRES(kit, 0);
  return kit;
}

// Compares the glyph of ch with the raster at (left, top), and the rest of its 17 x 30 cell
// from cell_left with the back colour.
void expect_glyph(const Raster& r, const BitmapFont& f, char ch, int left, int top, int colour,
                  int back) {
  const uint8_t* g = f.glyph(char32_t(ch));
  ASSERT_NE(g, nullptr);
  int ink = 0;
  for (int y = 0; y < f.height; ++y)
    for (int x = 0; x < f.width; ++x) {
      const int want = f.pixel(g, x, y) ? colour : back;
      ink += f.pixel(g, x, y);
      ASSERT_EQ(r.at(left + x, top + y), want) << ch << " at glyph pixel " << x << "," << y;
    }
  EXPECT_GT(ink, 0) << ch;
}

TEST(PixelRenderer, TextsLandWhereTheFontSays) {
  struct {
    int x, y, style;
    const char* text;
    int colour, back;
    int left, second, top;  // the glyphs' left pixels and their top row, worked out by hand
  } cases[] = {
      // Small set (12 x 24) from x: the cell 100..116.875, the glyph 2.4 in, its top row
      // 3 + 23 units above y, so raster row 999 - (100 + 26).
      {100, 100, 1, "Ag", 15, 0, 102, 119, 873},
      // Standard set (14 x 28) centred on 675: two cells from 658.125, the glyph 1.4 in, its
      // top 1 + 27 above y.
      {675, 500, 64, "W.", 14, 8, 660, 676, 471},
  };
  for (const auto& c : cases) {
    Kit kit = graph_kit();
    SAYSTRING(kit, c.x, c.y, c.style, c.back, c.colour, c.text);
    const Raster r = render_pixels(kit.list, 1);
    const BitmapFont& f = c.style & 1 ? small_font() : standard_font();
    expect_glyph(r, f, c.text[0], c.left, c.top, c.colour, c.back);
    expect_glyph(r, f, c.text[1], c.second, c.top, c.colour, c.back);  // one cell on
    // The back colour fills the cells' box and stops at it.
    EXPECT_EQ(r.at(c.left, 999 - c.y), c.back);
    EXPECT_EQ(r.at(c.left, 999 - (c.y + 29)), c.back);
    EXPECT_EQ(r.at(c.left, 999 - (c.y + 30)), 0);
    EXPECT_EQ(r.at(c.left, 999 - (c.y - 1)), 0);
  }
}

TEST(PixelRenderer, LinesAreTwoPixelsAndAClearOfThePlotLeavesTheFrame) {
  Kit kit = graph_kit();
  XYAXES(kit, 99, 225, 1152, 755, 0, 0, 88, 15);
  DRAWLINE(kit, 300, 400, 900, 400, 0, 0, 12);
  Raster r = render_pixels(kit.list, 1);
  for (const int y : {400, 399}) EXPECT_EQ(r.at(600, 999 - y), 12);
  EXPECT_EQ(r.at(600, 999 - 401), 0);
  EXPECT_EQ(r.at(600, 999 - 398), 0);
  CLRWIN(kit, 101, 226, 1249, 975);
  r = render_pixels(kit.list, 1);
  EXPECT_EQ(r.at(600, 999 - 400), 0);
  for (const auto& [x, y] : {std::pair{600, 225}, {600, 980}, {99, 600}, {1251, 600}})
    EXPECT_EQ(r.at(x, 999 - y), 15) << x << "," << y;
}

TEST(PixelRenderer, DrawingOnlyTheDamageMatchesAWholeDrawing) {
  Kit kit;
  test::open_graph_screen(kit);
  Raster shown = render_pixels(kit.list, 1);
  kit.list.take_damage();
  for (int n = 1; n <= 240; ++n) {
    test::show_sample(kit, n, (n * 53) % 170);
    if (n == 3) CLRWIN(kit, 101, 226, 1249, 975);
    if (n == 50) SAYSTRING(kit, 675, 250, 16, 8, 14, "Quit (Y/N)? ");
    if (n == 51) CLRLINE(kit, 490, 250, 24);
    render_pixels(kit.list, kit.list.take_damage(), shown);
    if (n % 60 == 0 || n == 51 || n == 52) {
      ASSERT_TRUE(shown.pixels == render_pixels(kit.list, 1).pixels) << "after sample " << n;
    }
  }
}

// A Y label stands with its middle at the height it names (3 units up): "0" beside the x
// axis, not a text line above it.
TEST(PixelRenderer, YLabelsStandAtTheirHeights) {
  for (const int y : {223, 272, 958}) {
    Kit kit = graph_kit();
    CLIPWIN(kit, 0, 0, 1348, 975);
    LABELY(kit, 20, y, 49, 3, 1, 0, 15, "  0");
    const Raster r = render_pixels(kit.list, 1);
    int low = kit_height, high = -1;
    for (int ky = 0; ky < kit_height; ++ky)
      for (int x = 20; x < 71; ++x)
        if (r.at(x, raster_row(ky)) == 15) low = std::min(low, ky), high = std::max(high, ky);
    ASSERT_GE(high, 0) << y;
    EXPECT_NEAR((low + high) / 2.0, y + 3, 3) << y;
  }
}

// A point no line joins is a stroke to its right, clear of the frame a first sample stands
// on; joined to a second point, the stroke goes.
TEST(PixelRenderer, ALonePointIsAStrokeBesideTheFrame) {
  Kit kit = graph_kit();
  XYAXES(kit, 99, 225, 1152, 755, 0, 0, 88, 15);
  DATASTORE(kit, 500, 0, 0, 0);
  XYGRAPH(kit, 100, 225, 5, 0, 14);  // one point at (100, 725)
  Raster r = render_pixels(kit.list, 1);
  for (int x = 101; x <= 110; ++x) EXPECT_EQ(r.at(x, raster_row(725)), 14) << x;
  EXPECT_EQ(r.at(112, raster_row(725)), 0);

  kit = graph_kit();
  TIMEGRAPH(kit, 1250, 225, 5, 230, 2062, 0, 0, 0);  // the first slot at x 105
  TIMEDATA(kit, 500, 0, 0, 0);
  r = render_pixels(kit.list, 1);
  for (int x = 105; x <= 115; ++x) EXPECT_EQ(r.at(x, raster_row(725)), 14) << x;
  TIMEDATA(kit, 500, 0, 0, 0);  // joined at x 110: the line ends there
  r = render_pixels(kit.list, 1);
  for (int x = 105; x <= 110; ++x) EXPECT_EQ(r.at(x, raster_row(725)), 14) << x;
  for (int x = 112; x <= 115; ++x) EXPECT_EQ(r.at(x, raster_row(725)), 0) << x;
}

TEST(PixelRenderer, PaperPaletteMakesTheBackgroundWhiteAndInkDark) {
  const Palette p = paper_palette();
  EXPECT_EQ(p[0], (Rgb{255, 255, 255}));
  EXPECT_EQ(p[15], (Rgb{0, 0, 0}));
  for (size_t i = 1; i < 16; ++i) EXPECT_LE(p[i].r, 160) << i;
}

}  // namespace
}  // namespace kr::gk
