// Sixel images decoded back to pixels as a terminal shows them, the graph drawn at the
// terminal's own cells and kept up to date by what changed, and the terminal answers that
// decide on sixel.
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>

#include "platform/graphics/kit.h"
#include "platform/graphics/pixel_render.h"
#include "platform/graphics/sixel.h"
#include "platform/graphics/sixel_screen.h"
#include "testbed/kit_screens.h"
#include "tests/support/frame_glyphs.h"
#include "tests/support/sixel_frame.h"

namespace kr::gk {
namespace {

using test::SixelFrame;

// Every pixel of the frame from (left, top) on is the raster's, and each colour the image
// used has the raster's value in per cent.
void expect_same(const SixelFrame& f, const Raster& r) {
  ASSERT_TRUE(f.faults.empty()) << f.faults.front();
  ASSERT_EQ(f.width * f.height, r.width * r.height);
  std::array<bool, 16> used{};
  for (size_t i = 0; i < r.pixels.size(); ++i) {
    const int c = f.pixels[i];
    if (c != r.pixels[i]) {
      FAIL() << "pixel " << i % size_t(r.width) << "," << i / size_t(r.width) << " is " << c
             << ", not " << int(r.pixels[i]);
    }
    used[size_t(c)] = true;
  }
  for (size_t c = 0; c < 16; ++c) {
    if (!used[c]) continue;
    EXPECT_EQ(f.registers[c][0], r.palette[c].r * 100 / 255) << c;
    EXPECT_EQ(f.registers[c][1], r.palette[c].g * 100 / 255) << c;
    EXPECT_EQ(f.registers[c][2], r.palette[c].b * 100 / 255) << c;
  }
}

size_t colours_defined(const std::string& image) {
  size_t n = 0;
  for (size_t at = image.find(";2;"); at != std::string::npos; at = image.find(";2;", at + 1)) ++n;
  return n;
}

Raster graph_raster() {
  Kit kit;
  test::open_graph_screen(kit);
  for (int n = 1; n <= 100; ++n) test::show_sample(kit, n, (n * 31) % 150);
  return render_pixels(kit.list, 1);
}

TEST(Sixel, DecodesToTheRasterEveryPixel) {
  Raster noise(23, 17);  // a height that is no multiple of six
  std::mt19937 gen(5);
  for (auto& p : noise.pixels) p = uint8_t(gen() % 16);
  const Raster graph = graph_raster();
  for (const Raster* r : {static_cast<const Raster*>(&noise), &graph}) {
    SixelFrame f(r->width, r->height, 1, 1);
    test::draw_sixel(f, encode_sixel(*r), 1, 1);
    expect_same(f, *r);
    EXPECT_EQ(f.images, 1);
    EXPECT_EQ(f.largest_width, r->width);
    EXPECT_EQ(f.largest_height, r->height);
  }
}

// A part is an image of its own size holding that part, defining only the colours in it;
// nothing is drawn below its last row, though a band of six reaches further.
TEST(Sixel, APartIsAnImageOfThePartWithItsColours) {
  Raster r(40, 30);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) r.set(x, y, uint8_t(x < 20 ? 0 : (x + y) % 3 == 0 ? 14 : 8));
  const PixRect part{17, 4, 31, 15};  // 14 x 11
  const std::string image = encode_sixel(r, part);
  SixelFrame f(20, 20, 1, 1);
  test::draw_sixel(f, image, 1, 1);
  ASSERT_TRUE(f.faults.empty()) << f.faults.front();
  EXPECT_EQ(f.largest_width, 14);
  EXPECT_EQ(f.largest_height, 11);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x)
      ASSERT_EQ(f.at(x, y), x < 14 && y < 11 ? r.at(17 + x, 4 + y) : -1) << x << "," << y;
  EXPECT_EQ(colours_defined(image), 3u);  // 0, 8 and 14
}

// Shrinking keeps a thin line and small text: ink wins over the background (the Epson page).
TEST(Sixel, ShrinkingKeepsThinLines) {
  Raster r(100, 100);
  for (int x = 0; x < 100; ++x) r.set(x, 51, 14);  // one pixel high
  const Raster small = scaled(r, 30, 30);
  int lit = 0;
  for (int x = 0; x < 30; ++x)
    for (int y = 0; y < 30; ++y) lit += small.at(x, y) == 14;
  EXPECT_EQ(lit, 30);
}

struct CellCase {
  int rows, cols, cell_w, cell_h;
};

// What the terminal shows, from the whole picture and every update after it, is the list
// drawn at the terminal's own size, pixel for pixel: while the graph fills, once it
// scrolls, after a clear of the plot and around the quit question. A sample sends a small
// part of the whole picture; a drawing that changes no pixel sends nothing.
TEST(SixelScreen, UpdatesBringTheTerminalToTheList) {
  const CellCase cases[] = {{24, 80, 6, 13}, {24, 80, 10, 20}};
  for (const CellCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.cell_w) + " x " + std::to_string(c.cell_h));
    Kit kit;
    test::open_graph_screen(kit);
    SixelScreen screen(c.rows, c.cols, {c.cell_w, c.cell_h});
    const PixelLayout& lay = screen.layout();
    ASSERT_EQ(lay.width, c.cols * c.cell_w);
    ASSERT_EQ(lay.height, c.rows * c.cell_h);
    SixelFrame frame(lay.width, lay.height, c.cell_w, c.cell_h);
    const std::string whole = screen.whole(kit.list);
    kit.list.take_damage();
    test::draw_output(frame, whole);
    size_t filling_max = 0;
    for (int n = 1; n <= 260; ++n) {
      test::show_sample(kit, n, (n * 53) % 150);
      if (n == 3) CLRWIN(kit, 101, 226, 1249, 975);
      if (n == 50) SAYSTRING(kit, 675, 250, 16, 8, 14, "Quit (Y/N)? ");
      if (n == 51) CLRLINE(kit, 490, 250, 24);
      const std::string sent = screen.update(kit.list, kit.list.take_damage());
      test::draw_output(frame, sent);
      if (n > 3 && n < 50) filling_max = std::max(filling_max, sent.size());
      if (n == 3 || n == 50 || n == 51 || n == 120 || n == 231 || n == 260) {
        SCOPED_TRACE("after sample " + std::to_string(n));
        const Raster want = render_pixels(kit.list, lay);
        expect_same(frame, want);
        ASSERT_TRUE(screen.shown().pixels == want.pixels);
      }
    }
    EXPECT_LT(filling_max * 5, whole.size()) << filling_max << " of " << whole.size();
    // The same value again, and a damage with nothing new in it.
    SAYSTRING(kit, 830, 61, 1, 0, 11, "260");
    EXPECT_EQ(screen.update(kit.list, kit.list.take_damage()), "");
    EXPECT_EQ(screen.update(kit.list, Box{0, 0, 1350, 1000}), "");
  }
}

// Where each text stands on a picture of 24 rows of 80 cells (row and column from 1): the
// band's rows one a 30 units from the bottom; the column nearest x * 80 / 1350 (a text of
// an even style centred on x).
struct Shown {
  const char* text;
  int row, col, colour, back;
};

void expect_glyphs(const SixelFrame& frame, const BitmapFont& font, const Shown& t) {
  EXPECT_EQ(test::glyphs_differ(frame, font, t.row, t.col, t.text, t.colour, t.back), "");
}

// The glyphs a terminal shows are the font's, pixel for pixel: the graph view's X labels on
// their grey boxes and the run's legend digits (an E.T.R. of 26040, a time, the sample), in
// cells of 6 x 13 (the 6 x 12 font, a blank row under it) and of 10 x 20 (the 10 x 20 font).
TEST(SixelScreen, LabelsAndDigitsAreTheFontsGlyphs) {
  struct {
    int cell_w, cell_h, font_w, font_h;
  } sizes[] = {{6, 13, 6, 12}, {10, 20, 10, 20}};
  const Shown x_labels[] = {{"1", 18, 7, 11, 8}, {"115", 18, 41, 11, 8}, {"230", 18, 75, 11, 8}};
  const Shown legend[] = {{"10:00:07", 18, 48, 11, 0}, {"26040", 21, 49, 11, 0},
                          {"7", 22, 50, 11, 0},        {"Running", 23, 48, 12, 0},
                          {"E.T.R. :", 21, 38, 15, 0}, {"Korvalen", 24, 67, 14, 0}};
  for (const auto& s : sizes) {
    SCOPED_TRACE(std::to_string(s.cell_w) + " x " + std::to_string(s.cell_h));
    for (const bool bold : {false, true}) {
      const BitmapFont& font = font_for_cell(bold, s.cell_w, s.cell_h);
      ASSERT_EQ(font.width, s.font_w);
      ASSERT_EQ(font.height, s.font_h);
    }
    const BitmapFont& small = font_for_cell(false, s.cell_w, s.cell_h);
    const BitmapFont& standard = font_for_cell(true, s.cell_w, s.cell_h);
    Kit view;
    test::open_view_screen(view, 230);
    SixelScreen on_view(24, 80, {s.cell_w, s.cell_h});
    SixelFrame view_frame(80 * s.cell_w, 24 * s.cell_h, s.cell_w, s.cell_h);
    test::draw_output(view_frame, on_view.whole(view.list));
    ASSERT_TRUE(view_frame.faults.empty()) << view_frame.faults.front();
    for (const Shown& t : x_labels) expect_glyphs(view_frame, small, t);

    Kit run;
    test::open_graph_screen(run);
    SixelScreen on_run(24, 80, {s.cell_w, s.cell_h});
    SixelFrame run_frame(80 * s.cell_w, 24 * s.cell_h, s.cell_w, s.cell_h);
    test::draw_output(run_frame, on_run.whole(run.list));
    run.list.take_damage();
    test::show_sample(run, 7, 26040);  // sent as an update
    test::draw_output(run_frame, on_run.update(run.list, run.list.take_damage()));
    ASSERT_TRUE(run_frame.faults.empty()) << run_frame.faults.front();
    for (const Shown& t : legend)
      expect_glyphs(run_frame, std::string_view(t.text) == "Korvalen" ? standard : small, t);
  }
}

TEST(TerminalAnswers, SixelOnlyWhenTheAttributesList4) {
  const struct {
    const char* answer;
    bool sixel;
  } cases[] = {
      {"\x1b[?62;4;6;22c", true},
      {"\x1b[?63;1;2;4c", true},
      {"\x1b[?62;1;6;22c", false},
      {"\x1b[?1;2c", false},
      {"\x1b[?64;44c", false},        // 44 is not 4
      {"ab\x1b[A\x1b[?65;4c", true},  // keys typed before the answer
      {"\x1b[?62;4", false},          // cut short
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(answer_has_sixel(c.answer), c.sixel) << c.answer + 1;
}

TEST(TerminalAnswers, CellAndTextAreaSizes) {
  EXPECT_EQ(parse_cell_size("\x1b[6;20;10t"), (PixelSize{10, 20}));
  EXPECT_EQ(parse_text_area_size("\x1b[4;500;800t"), (PixelSize{800, 500}));
  EXPECT_EQ(parse_cell_size("\x1b[4;500;800t"), std::nullopt);
  EXPECT_EQ(parse_cell_size("\x1b[6;0;10t"), std::nullopt);
  EXPECT_EQ(parse_cell_size("\x1b[6;20t"), std::nullopt);
  EXPECT_EQ(graph_show("", true), GraphShow::sixel);
  EXPECT_EQ(graph_show("", false), GraphShow::cells);
  EXPECT_EQ(graph_show("cells", true), GraphShow::cells);
  EXPECT_EQ(graph_show("sixel", false), GraphShow::sixel);
  EXPECT_EQ(graph_show("pixels", false), GraphShow::cells);
}

}  // namespace
}  // namespace kr::gk
