// The pixel renderer: glyphs where the font puts them, lines and clears to the pixel.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/graphics/kit.h"
#include "platform/graphics/pixel_render.h"
#include "testbed/kit_screens.h"

namespace kr::gk {
namespace {

Kit graph_kit() {
  Kit kit;
  kit.driver_loaded = true;
  SETVIDEO(kit, GETVIDEO(kit, 0));
  SETHIRES(kit, 0);
  return kit;
}

// Compares the glyph of ch with the raster from (left, top), its rows from `from` to `to`
// (the rows its cell holds), ink in colour and the rest in the back colour.
void expect_glyph(const Raster& r, const BitmapFont& f, char ch, int left, int top, int from,
                  int to, int colour, int back) {
  const uint8_t* g = f.glyph(char32_t(ch));
  ASSERT_NE(g, nullptr);
  int ink = 0;
  for (int y = from; y <= to; ++y)
    for (int x = 0; x < f.width; ++x) {
      const int want = f.pixel(g, x, y) ? colour : back;
      ink += f.pixel(g, x, y);
      ASSERT_EQ(r.at(left + x, top + y), want) << ch << " at glyph pixel " << x << "," << y;
    }
  EXPECT_GT(ink, 0) << ch;
}

// A picture's texts are in the 16 x 32 fonts (bold for the standard set), 16 pixels of
// each 16.875-unit cell: letters stand one pixel apart or two, not spaced out. The font's
// first and last rows hold no ink of a letter or digit and fall outside the 30-row cell.
TEST(PixelRenderer, TextsLandWhereTheFontSays) {
  struct {
    int x, y, style;
    const char* text;
    int colour, back;
    int left, second, top;  // the glyphs' left pixels and their top row, worked out by hand
    bool bold;
  } cases[] = {
      // Small set from x: the cell 100..116.875, the glyph 0.4375 in; the cell's top row is
      // raster row 999 - (100 + 29) = 870, the glyph's one above it.
      {100, 100, 1, "Ag", 15, 0, 100, 117, 869, false},
      // Standard set centred on 675: two cells from 658.125, the glyphs from 658.5625 and
      // 675.4375; the cell's top row 999 - 529 = 470.
      {675, 500, 64, "W.", 14, 8, 659, 675, 469, true},
  };
  for (const auto& c : cases) {
    Kit kit = graph_kit();
    SAYSTRING(kit, c.x, c.y, c.style, c.back, c.colour, c.text);
    const Raster r = render_pixels(kit.list, 1);
    const BitmapFont& f = font_for_cell(c.bold, 16, 30);
    ASSERT_EQ(f.width, 16);
    ASSERT_EQ(f.height, 32);
    ASSERT_EQ(f.bold, c.bold);
    EXPECT_EQ(f.ink_top, 1);
    EXPECT_EQ(f.ink_bottom, 30);
    expect_glyph(r, f, c.text[0], c.left, c.top, 1, 30, c.colour, c.back);
    expect_glyph(r, f, c.text[1], c.second, c.top, 1, 30, c.colour, c.back);  // one cell on
    // The back colour fills the cells' box and stops at it.
    EXPECT_EQ(r.at(c.left, 999 - c.y), c.back);
    EXPECT_EQ(r.at(c.left, 999 - (c.y + 29)), c.back);
    EXPECT_EQ(r.at(c.left, 999 - (c.y + 30)), 0);
    EXPECT_EQ(r.at(c.left, 999 - (c.y - 1)), 0);
  }
}

// The largest font that fits a cell: no wider, its letters no taller; bold for the standard
// set where a bold one fits, else regular; the smallest when nothing fits.
TEST(PixelRenderer, EachCellGetsTheLargestFontThatFits) {
  struct {
    int w, h;
    bool bold;
    int font_w, font_h;
    bool font_bold;
  } cases[] = {
      {16, 30, true, 16, 32, true},   {16, 30, false, 16, 32, false},
      {6, 13, true, 6, 12, false},    {6, 12, false, 6, 12, false},
      {10, 20, true, 10, 20, true},   {10, 19, false, 10, 20, false},
      {10, 18, false, 10, 18, false}, {9, 18, true, 8, 16, true},
      {7, 15, false, 6, 12, false},   {8, 16, true, 8, 16, true},
      {12, 24, false, 12, 24, false}, {20, 40, true, 16, 32, true},
      {5, 10, false, 6, 12, false},
  };
  for (const auto& c : cases) {
    const BitmapFont& f = font_for_cell(c.bold, c.w, c.h);
    EXPECT_EQ(f.width, c.font_w) << c.w << " x " << c.h;
    EXPECT_EQ(f.height, c.font_h) << c.w << " x " << c.h;
    EXPECT_EQ(f.bold, c.font_bold) << c.w << " x " << c.h;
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

// Drawn again only where the list's damage says, a picture and a terminal's cells of any
// size hold what a whole drawing holds.
TEST(PixelRenderer, DrawingOnlyTheDamageMatchesAWholeDrawing) {
  const PixelLayout layouts[] = {PixelLayout::picture(), PixelLayout::cells(24, 80, 6, 13),
                                 PixelLayout::cells(24, 80, 10, 20),
                                 PixelLayout::cells(39, 120, 9, 18)};
  for (const PixelLayout& lay : layouts) {
    SCOPED_TRACE(std::to_string(lay.width) + " x " + std::to_string(lay.height));
    Kit kit;
    test::open_graph_screen(kit);
    Raster shown = render_pixels(kit.list, lay);
    kit.list.take_damage();
    for (int n = 1; n <= 240; ++n) {
      test::show_sample(kit, n, (n * 53) % 170);
      if (n == 3) CLRWIN(kit, 101, 226, 1249, 975);
      if (n == 50) SAYSTRING(kit, 675, 250, 16, 8, 14, "Quit (Y/N)? ");
      if (n == 51) CLRLINE(kit, 490, 250, 24);
      render_pixels(kit.list, lay, lay.damage_rect(kit.list.take_damage()), shown);
      if (n % 60 == 0 || n == 51 || n == 52) {
        ASSERT_TRUE(shown.pixels == render_pixels(kit.list, lay).pixels) << "after sample " << n;
      }
    }
  }
}

// On a terminal's cells the plot's clear leaves the frame standing and the plot empty,
// however many units a pixel stands for.
TEST(PixelRenderer, OnCellsAClearOfThePlotLeavesTheFrame) {
  // The frame's bottom (y 225) half a cell above the plot's lowest pixel row, where the Y
  // label 0 has room above the band; its top (y 980) 755 units higher at 775 units to the
  // pixels left above the axis; its sides at x 99 and 1251 times 80 w / 1350.
  struct {
    int w, h, top, bottom, left, right;
  } cases[] = {{6, 13, 5, 214, 35, 444}, {10, 20, 8, 329, 58, 741}};
  for (const auto& c : cases) {
    const PixelLayout lay = PixelLayout::cells(24, 80, c.w, c.h);
    Kit kit = graph_kit();
    XYAXES(kit, 99, 225, 1152, 755, 0, 0, 88, 15);
    TIMEGRAPH(kit, 1250, 225, 5, 230, 2062, 0, 0, 0);
    for (int n = 0; n < 230; ++n) TIMEDATA(kit, 4 + (n * 37) % 740, 0, 0, 0);
    CLRWIN(kit, 101, 226, 1249, 975);
    const Raster r = render_pixels(kit.list, lay);
    for (int x = c.left; x <= c.right; ++x) {
      ASSERT_EQ(r.at(x, c.bottom), 15) << x;
      ASSERT_EQ(r.at(x, c.top), 15) << x;
    }
    for (int y = c.top + 1; y < c.bottom; ++y) {
      ASSERT_EQ(r.at(c.left, y), 15) << y;
      ASSERT_EQ(r.at(c.right, y), 15) << y;
      for (int x = c.left + 1; x < c.right; ++x) ASSERT_EQ(r.at(x, y), 0) << x << "," << y;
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
