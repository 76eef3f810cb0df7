/*
 * Reduces a paper-palette raster to black and white and wraps it in printer commands, returned as
 * a string. encode_pcl sends the rows at their own size, while encode_escp first scales the
 * picture to the page and sends it in bands of eight rows. Both ask inked which pixels print.
 */
#include "platform/graphics/print_raster.h"

namespace kr::gk {
namespace {

constexpr char esc = '\x1b';

std::string row_bits(const Raster& r, int y) {
  // Eight pixels a byte, the leftmost in the high bit: 1350 pixels take 169 bytes, and the last
  // two bits stay zero.
  std::string bits(size_t((r.width + 7) / 8), '\0');
  for (int x = 0; x < r.width; ++x)
    if (inked(r, x, y)) bits[size_t(x / 8)] = char(bits[size_t(x / 8)] | (0x80 >> (x % 8)));
  return bits;
}

}  // namespace

bool inked(const Raster& paper, int x, int y) {
  const Rgb c = paper.palette[paper.at(x, y) & 15];
  return (299 * c.r + 587 * c.g + 114 * c.b) / 1000 < 128;
}

std::string encode_pcl(const Raster& paper, int dpi) {
  std::string out;
  out += {esc, 'E'};
  out += std::string{esc} + "*t" + std::to_string(dpi) + "R";
  out += std::string{esc} + "*r1A";
  for (int y = 0; y < paper.height; ++y) {
    const std::string bits = row_bits(paper, y);
    out += std::string{esc} + "*b" + std::to_string(bits.size()) + "W" + bits;
  }
  out += std::string{esc} + "*rB";
  out += '\f';
  out += {esc, 'E'};
  return out;
}

int escp_width() {
  return 8 * 120;
}

int escp_height(const Raster& r) {
  const int rows = r.width == 0 ? 0 : 8 * 72 * r.height / r.width;
  // Rounded up to whole bands: 1350 x 1000 gives 426 rows, then 432.
  return (rows + 7) / 8 * 8;
}

std::string encode_escp(const Raster& paper) {
  // Black and white first, so that shrinking keeps the ink rather than the grey boxes.
  Raster mono(paper.width, paper.height);
  // In this palette 0 is white and 15 black, so inked still works after scaling, and scaled
  // favours 15 because it prefers colours other than 0.
  mono.palette = paper_palette();
  for (int y = 0; y < paper.height; ++y)
    for (int x = 0; x < paper.width; ++x)
      if (inked(paper, x, y)) mono.set(x, y, 15);
  const Raster page = scaled(mono, escp_width(), escp_height(paper));
  std::string out;
  out += {esc, '@'};
  out += {esc, '3', char(24)};
  const int w = page.width;
  for (int band = 0; band < page.height; band += 8) {
    // The column count goes low byte first: 960 is sent as 0xC0, 0x03.
    out += {esc, '*', char(1), char(w & 0xFF), char(w >> 8)};
    for (int x = 0; x < w; ++x) {
      uint8_t column = 0;
      for (int dot = 0; dot < 8; ++dot)
        if (band + dot < page.height && inked(page, x, band + dot)) column |= uint8_t(0x80 >> dot);
      out += char(column);
    }
    out += "\r\n";
  }
  out += {esc, '2'};
  out += '\f';
  out += {esc, '@'};
  return out;
}

}  // namespace kr::gk
