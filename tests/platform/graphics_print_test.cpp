// The printer languages read back: PCL and ESC/P by the small readers, compared with the
// raster row by row; PostScript rendered by Ghostscript, its texts and its ink.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/graphics/kit.h"
#include "platform/graphics/pixel_render.h"
#include "platform/graphics/postscript.h"
#include "platform/graphics/print_raster.h"
#include "testbed/kit_screens.h"
#include "tests/support/print_readers.h"
#include "tests/support/temp_dir.h"

namespace kr::gk {
namespace {

Kit printed_screen() {
  Kit kit;
  test::open_graph_screen(kit);
  for (int n = 1; n <= 60; ++n) test::show_sample(kit, n, (n * 37) % 140);
  // A line of its own across the plot, and a text with every character PostScript escapes
  // and one beyond ASCII (0x82 is e acute in code page 437).
  DRAWLINE(kit, 200, 700, 1100, 700, 0, 0, 15);
  SAYSTRING(kit, 200, 800, 1, 0, 15, "Paren(s) \\ back \x82t\xE9");
  SETPAL(kit, 0, 0, 0);
  return kit;
}

std::string read_all(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(PrintLanguages, PclIsOneTransferPerRasterRowBetweenResetAndFormFeed) {
  const Raster paper = render_pixels(printed_screen().list, 0);
  const test::PclPage p = test::read_pcl(encode_pcl(paper, 200), paper.width);
  EXPECT_TRUE(p.reset_first && p.raster_start && p.raster_end && p.form_feed && p.reset_last);
  EXPECT_EQ(p.resolution, "200");
  const test::InkRows want = test::ink_of(paper);
  ASSERT_EQ(p.rows.size(), want.size());
  for (size_t y = 0; y < want.size(); ++y) ASSERT_EQ(p.rows[y], want[y]) << "row " << y;
  // The line drawn across the plot is ink; the paper beside it is not.
  EXPECT_TRUE(p.rows[size_t(raster_row(700))][600]);
  EXPECT_FALSE(p.rows[size_t(raster_row(660))][600]);
}

TEST(PrintLanguages, EscpBandsMeetAndHoldTheShrunkRaster) {
  const Raster paper = render_pixels(printed_screen().list, 0);
  const test::EscpPage p = test::read_escp(encode_escp(paper));
  EXPECT_TRUE(p.reset_first && p.spacing_24 && p.end_ok);
  ASSERT_EQ(p.bands * 8, escp_height(paper));
  Raster mono(paper.width, paper.height);
  mono.palette = paper_palette();
  for (int y = 0; y < paper.height; ++y)
    for (int x = 0; x < paper.width; ++x)
      if (inked(paper, x, y)) mono.set(x, y, 15);
  const test::InkRows want = test::ink_of(scaled(mono, escp_width(), escp_height(paper)));
  ASSERT_EQ(p.rows.size(), want.size());
  for (size_t y = 0; y < want.size(); ++y) ASSERT_EQ(p.rows[y], want[y]) << "row " << y;
}

TEST(PrintLanguages, PostScriptStringsEscapeParenthesesBackslashesAndHighBytes) {
  EXPECT_EQ(ps_string("a(b)c\\d"), "(a\\(b\\)c\\\\d)");
  EXPECT_EQ(ps_string("\x82\n"), "(\\202\\012)");
}

// Ghostscript on both papers: the page's texts read back, ink on the line, paper beside.
TEST(PrintLanguages, PostScriptRendersOnA4AndLetterWithItsTextsAndLines) {
  test::TempDir dir;
  const std::string ps = dir.path().string() + "/graph.ps";
  std::ofstream(ps, std::ios::binary)
      << encode_postscript(printed_screen().list, paper_palette(), "Korvalen graph RUN1");
  const std::string text = dir.path().string() + "/graph.txt";
  const std::string txt_cmd =
      "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=txtwrite -sOutputFile=" + text + " " + ps +
      " 2>/dev/null";
  ASSERT_EQ(std::system(txt_cmd.c_str()), 0) << txt_cmd;
  const std::string words = read_all(text);
  EXPECT_NE(words.find("Paren(s) \\ back \u00e9t"), std::string::npos) << words;
  EXPECT_NE(words.find("Korvalen"), std::string::npos);
  EXPECT_NE(words.find("From   :"), std::string::npos);
  const PsPlacement at = ps_placement();
  for (const auto& [paper, w, h] : {std::tuple{"a4", 595, 842}, {"letter", 612, 792}}) {
    const std::string pgm = dir.path().string() + "/" + paper + ".pgm";
    const std::string cmd =
        "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pgmraw -r144 -sPAPERSIZE=" + std::string(paper) +
        " -dFIXEDMEDIA -sOutputFile=" + pgm + " " + ps;
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    const std::string img = read_all(pgm);
    // The header's fields, a comment line Ghostscript writes skipped.
    std::istringstream head(img);
    std::string magic, line;
    std::getline(head, magic);
    while (head.peek() == '#') std::getline(head, line);
    int iw = 0, ih = 0, maxval = 0;
    head >> iw >> ih >> maxval;
    ASSERT_EQ(magic, "P5");
    ASSERT_EQ(iw, 2 * w);  // 144 dots an inch: two a point
    ASSERT_EQ(ih, 2 * h);
    const size_t data = img.size() - size_t(iw * ih);
    // The darkest pixel within a point of a kit point.
    const auto grey = [&](double kx, double ky) {
      const int px = int(2 * (at.left + kx * at.scale));
      const int py = ih - 1 - int(2 * (at.bottom + ky * at.scale));
      uint8_t darkest = 255;
      for (int dy = -2; dy <= 2; ++dy)
        darkest = std::min(darkest, static_cast<uint8_t>(img[data + size_t((py + dy) * iw + px)]));
      return darkest;
    };
    EXPECT_LT(grey(600, 700), 100) << paper;  // the line across the plot
    EXPECT_GT(grey(600, 660), 250) << paper;  // paper below it
    // The whole graph stands on the page.
    EXPECT_GE(at.bottom, 0);
    EXPECT_LE(at.bottom + kit_height * at.scale, h);
    EXPECT_LE(at.left + kit_width * at.scale, w);
  }
}

}  // namespace
}  // namespace kr::gk
