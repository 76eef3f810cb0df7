// Sixel images decoded back to pixels, and the terminal answers that decide on sixel.
#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <string>

#include "platform/graphics/kit.h"
#include "platform/graphics/pixel_render.h"
#include "platform/graphics/sixel.h"
#include "tests/support/graph_screen.h"

namespace kr::gk {
namespace {

// A small sixel decoder: colour registers set and chosen, "!n" repeats, "$" back to the
// band's start, "-" to the next band. Pixels nothing drew stay 255.
struct Decoded {
  int width = 0, height = 0;
  std::vector<int> pixels;
  Palette palette{};
  std::string fault;
};

int number(const std::string& s, size_t& i) {
  int v = 0;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))
    v = v * 10 + (s[i++] - '0');
  return v;
}

Decoded failed(std::string why) {
  Decoded d;
  d.fault = std::move(why);
  return d;
}

Decoded decode(const std::string& s) {
  Decoded d;
  size_t i = s.find('q');
  if (s.rfind("\x1bP", 0) != 0 || i == std::string::npos) return failed("no sixel start");
  ++i;
  if (s[i] == '"') {  // raster attributes: aspect, aspect, width, height
    ++i;
    number(s, i), ++i, number(s, i), ++i;
    d.width = number(s, i), ++i;
    d.height = number(s, i);
  }
  d.pixels.assign(size_t(d.width * d.height), 255);
  int x = 0, band = 0, colour = 0;
  while (i < s.size()) {
    const char c = s[i];
    if (c == '\x1b') break;
    if (c == '#') {
      ++i;
      colour = number(s, i);
      if (i < s.size() && s[i] == ';') {
        ++i;
        number(s, i), ++i;  // colour space 2: per cent
        const int r = number(s, i);
        ++i;
        const int g = number(s, i);
        ++i;
        const int b = number(s, i);
        d.palette[size_t(colour)] = {uint8_t(r), uint8_t(g), uint8_t(b)};
      }
      continue;
    }
    int repeat = 1;
    if (c == '!') {
      ++i;
      repeat = number(s, i);
    }
    const char sx = s[i++];
    if (sx == '$') {
      x = 0;
    } else if (sx == '-') {
      x = 0, band += 6;
    } else if (sx >= '?' && sx <= '~') {
      for (int k = 0; k < repeat; ++k, ++x)
        for (int bit = 0; bit < 6; ++bit)
          if (((sx - '?') >> bit) & 1) {
            if (x >= d.width || band + bit >= d.height) return failed("a sixel off the image");
            d.pixels[size_t((band + bit) * d.width + x)] = colour;
          }
    } else {
      return failed(std::string("unexpected ") + sx);
    }
  }
  if (s.substr(s.size() - 2) != "\x1b\\") d.fault = "no string terminator";
  return d;
}

void expect_same(const Decoded& d, const Raster& r) {
  ASSERT_EQ(d.fault, "");
  ASSERT_EQ(d.width, r.width);
  ASSERT_EQ(d.height, r.height);
  for (int y = 0; y < r.height; ++y)
    for (int x = 0; x < r.width; ++x)
      ASSERT_EQ(d.pixels[size_t(y * r.width + x)], r.at(x, y)) << x << "," << y;
  for (size_t c = 0; c < 16; ++c) {
    EXPECT_EQ(d.palette[c].r, r.palette[c].r * 100 / 255) << c;
    EXPECT_EQ(d.palette[c].b, r.palette[c].b * 100 / 255) << c;
  }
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
  expect_same(decode(encode_sixel(noise)), noise);
  const Raster graph = graph_raster();
  expect_same(decode(encode_sixel(graph)), graph);
}

TEST(Sixel, FittedToAPixelSizeDecodesToTheScaledRaster) {
  const Raster graph = graph_raster();
  for (const auto& [w, h] : {std::pair{640, 384}, std::pair{1600, 1200}, std::pair{801, 599}}) {
    const Raster want = scaled(graph, w, h);
    expect_same(decode(encode_sixel(graph, w, h)), want);
  }
}

// Shrinking keeps a thin line and small text: ink wins over the background.
TEST(Sixel, ShrinkingKeepsThinLines) {
  Raster r(100, 100);
  for (int x = 0; x < 100; ++x) r.set(x, 51, 14);  // one pixel high
  const Raster small = scaled(r, 30, 30);
  int lit = 0;
  for (int x = 0; x < 30; ++x)
    for (int y = 0; y < 30; ++y) lit += small.at(x, y) == 14;
  EXPECT_EQ(lit, 30);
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
