/*
 * Builds the bytes of a PCX file in a string and cuts rectangles out of rasters. encode_pcx
 * appends the header field by field, so the order of the appends sets each field's offset. Each
 * row then goes through one reused line buffer into encode_line, and the 256-colour palette closes
 * the file.
 */
#include "platform/graphics/pcx.h"

#include <algorithm>

namespace kr::gk {
namespace {

void put16(std::string& out, int v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}

void encode_line(std::string& out, const std::string& line) {
  for (size_t i = 0; i < line.size();) {
    // A run stops at 63 because its count shares a byte with the two high bits that mark it as a
    // count.
    size_t n = 1;
    while (i + n < line.size() && line[i + n] == line[i] && n < 63) ++n;
    const auto b = static_cast<uint8_t>(line[i]);
    // A lone byte of 0xC5 is written as 0xC1 0xC5; bare, it would be read as a count of five.
    if (n > 1 || b >= 0xC0) out += static_cast<char>(0xC0 | n);
    out += static_cast<char>(b);
    i += n;
  }
}

}  // namespace

std::string encode_pcx(const Raster& r) {
  // Rounded up to even: 1349 pixels take 1350 bytes, and the last one keeps the zero the line
  // buffer started with.
  const int bytes_per_line = (r.width + 1) & ~1;
  std::string out;
  out += '\x0A';  // ZSoft
  out += '\x05';  // version 5
  out += '\x01';  // run-length encoded
  out += '\x08';  // eight bits a pixel
  put16(out, 0);
  put16(out, 0);
  put16(out, r.width - 1);
  put16(out, r.height - 1);
  put16(out, 100);  // dots per inch, for programs that ask
  put16(out, 100);
  for (const Rgb& c : r.palette) out += {char(c.r), char(c.g), char(c.b)};
  out += '\0';
  out += '\x01';  // one plane
  put16(out, bytes_per_line);
  put16(out, 1);  // a colour palette
  put16(out, r.width);
  put16(out, r.height);
  out.resize(128, '\0');
  std::string line(size_t(bytes_per_line), '\0');
  for (int y = 0; y < r.height; ++y) {
    for (int x = 0; x < r.width; ++x) line[size_t(x)] = static_cast<char>(r.at(x, y) & 15);
    encode_line(out, line);
  }
  out += '\x0C';  // the 256-colour palette follows
  std::string palette(768, '\0');
  for (size_t i = 0; i < r.palette.size(); ++i) {
    palette[3 * i] = char(r.palette[i].r);
    palette[3 * i + 1] = char(r.palette[i].g);
    palette[3 * i + 2] = char(r.palette[i].b);
  }
  return out + palette;
}

Raster crop(const Raster& r, int x, int y, int w, int h) {
  const int x0 = std::clamp(x, 0, r.width), y0 = std::clamp(y, 0, r.height);
  // The far edges are never less than the near ones, so a rectangle wholly outside gives an empty
  // raster, not a negative size.
  const int x1 = std::clamp(x + w, x0, r.width), y1 = std::clamp(y + h, y0, r.height);
  Raster out(x1 - x0, y1 - y0);
  out.palette = r.palette;
  for (int yy = y0; yy < y1; ++yy)
    for (int xx = x0; xx < x1; ++xx) out.set(xx - x0, yy - y0, r.at(xx, yy));
  return out;
}

}  // namespace kr::gk
