// PCX pictures read back by Pillow, the run-length rules decoders rely on, and whole saves.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "platform/files/whole_file.h"
#include "platform/graphics/kit.h"
#include "platform/graphics/pcx.h"
#include "platform/graphics/pixel_render.h"
#include "testbed/kit_screens.h"
#include "tests/support/pillow_dump.h"
#include "tests/support/temp_dir.h"

namespace kr::gk {
namespace {

using test::pillow_dump;

std::string read_all(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

Raster graph_raster() {
  Kit kit;
  test::open_graph_screen(kit);
  for (int n = 1; n <= 240; ++n) test::show_sample(kit, n, (n * 29) % 150);
  for (int c = 0; c < 16; ++c) DRAWLINE(kit, 150 + 60 * c, 300, 200 + 60 * c, 900, 0, 0, c);
  return render_pixels(kit.list, 1);
}

// Small odd-sized pictures of random colours: bytes of 0xC0 and more that stand alone.
Raster noise(int w, int h, unsigned seed) {
  Raster r(w, h);
  std::mt19937 gen(seed);
  for (auto& p : r.pixels) p = uint8_t(gen() % 16);
  return r;
}

TEST(Pcx, PillowReadsThePixelsAndPaletteBack) {
  test::TempDir dir;
  const std::string script = dir.write_file("dump.py", pillow_dump).string();
  Raster paper = noise(37, 13, 7);
  paper.palette = paper_palette();
  const Raster cases[] = {graph_raster(), noise(37, 13, 1), noise(8, 3, 2), paper};
  for (const Raster& r : cases) {
    const std::string pic = dir.file("pic.pcx"), dump = dir.file("dump.bin");
    ASSERT_TRUE(files::write_file_whole(pic, encode_pcx(r)).ok());
    const std::string cmd = "/usr/bin/python3 " + script + " " + pic + " " + dump;
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    const std::string got = read_all(dump);
    const std::string head =
        "PCX P " + std::to_string(r.width) + " " + std::to_string(r.height) + "\n";
    ASSERT_EQ(got.substr(0, head.size()), head);
    std::string palette;
    for (const Rgb& c : r.palette) palette += {char(c.r), char(c.g), char(c.b)};
    EXPECT_EQ(got.substr(head.size(), 48), palette);
    const std::string pixels(r.pixels.begin(), r.pixels.end());
    EXPECT_TRUE(got.substr(head.size() + 48) == pixels) << r.width << " x " << r.height;
  }
}

// Every scan line decodes on its own to an even number of bytes, its pixels; no byte of
// 0xC0 or more stands as itself; the 256-colour palette closes the file.
TEST(Pcx, EachScanLineIsEncodedOnItsOwn) {
  Raster r = noise(37, 13, 3);
  for (int x = 0; x < 37; x += 3) r.set(x, 5, 0);  // runs of two and three
  const std::string pcx = encode_pcx(r);
  const int bytes_per_line = uint8_t(pcx[66]) | uint8_t(pcx[67]) << 8;
  EXPECT_EQ(bytes_per_line, 38);  // 37 made even
  EXPECT_EQ(pcx[65], 1);          // planes
  EXPECT_EQ(pcx[3], 8);           // bits a pixel
  size_t at = 128;
  for (int y = 0; y < r.height; ++y) {
    std::string line(size_t(bytes_per_line), '\0');
    for (int x = 0; x < r.width; ++x) line[size_t(x)] = char(r.at(x, y));
    std::string decoded;
    while (decoded.size() < line.size()) {
      ASSERT_LT(at, pcx.size());
      const auto b = uint8_t(pcx[at++]);
      if (b < 0xC0) {
        decoded += char(b);
        continue;
      }
      ASSERT_LT(at, pcx.size());
      decoded.append(b & 0x3F, pcx[at++]);
    }
    ASSERT_EQ(decoded, line) << "scan line " << y << " (a run past its end, or wrong pixels)";
  }
  ASSERT_EQ(pcx.size(), at + 769);
  EXPECT_EQ(pcx[at], '\x0C');
  EXPECT_EQ(pcx.substr(at + 1, 48), pcx.substr(16, 48));
}

// A run is at most 63 long and ends with its line.
TEST(Pcx, RunsOfRepeatedPixelsStayWithinALine) {
  Raster r(130, 2, 9);  // 130 of one colour: runs of at most 63, two lines apart
  const std::string pcx = encode_pcx(r);
  const std::string want_line = std::string("\xFF\x09\xFF\x09\xC4\x09", 6);
  EXPECT_EQ(pcx.substr(128, 12), want_line + want_line);
}

TEST(Pcx, PicwriteReplacesTheFileWholeAndReportsWhatFails) {
  test::TempDir dir;
  Kit kit;
  test::open_graph_screen(kit);
  const std::string target = dir.file("krgraph.pcx");
  dir.write_file("krgraph.pcx", "an older picture");
  ASSERT_TRUE(PICWRITE(kit, 0, 0, 1350, 1000, 0, target).ok());
  const std::string saved = read_all(target);
  EXPECT_EQ(saved, encode_pcx(render_pixels(kit.list, 1)));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);

  const FileStatus missing = PICWRITE(kit, 0, 0, 1350, 1000, 0, dir.file("no/such/dir/k.pcx"));
  EXPECT_EQ(missing.code, err::path_not_found);
  EXPECT_FALSE(missing.text.empty());
  // A directory in the way: nothing is left beside it.
  dir.make_dir("taken.pcx");
  EXPECT_FALSE(PICWRITE(kit, 0, 0, 1350, 1000, 0, dir.file("taken.pcx")).ok());
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
}

TEST(Pcx, PicwriteSavesThePartAsked) {
  Kit kit;
  test::open_graph_screen(kit);
  const Raster whole = render_pixels(kit.list, 1);
  // The legend band: kit y 0 to 224 is the raster's bottom 225 rows.
  const Raster part = crop(whole, 0, 1000 - 225, 1350, 225);
  test::TempDir dir;
  ASSERT_TRUE(PICWRITE(kit, 0, 0, 1350, 225, 0, dir.file("band.pcx")).ok());
  EXPECT_EQ(read_all(dir.file("band.pcx")), encode_pcx(part));
  EXPECT_EQ(part.at(0, 0), whole.at(0, 775));
}

}  // namespace
}  // namespace kr::gk
