/*
 * Decodes sixel data into the frame's colour registers and pixels, so a test can compare what was
 * drawn. draw_output walks the byte stream, tracks the cursor cell from position sequences and
 * hands each image with that cell to draw_sixel. Both use number, which moves the caller's index
 * past the digits it reads. Trouble is appended to faults instead of thrown, and pixels drawn
 * before a fault stay.
 */
#include "tests/support/sixel_frame.h"

#include <algorithm>
#include <cctype>

namespace kr::test {
namespace {

// Without a digit at i it returns 0 and leaves i alone, so an omitted parameter reads as 0.
int number(std::string_view s, size_t& i) {
  int v = 0;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))
    v = v * 10 + (s[i++] - '0');
  return v;
}

}  // namespace

void draw_sixel(SixelFrame& f, std::string_view s, int row, int col) {
  const int left = (col - 1) * f.cell_w, top = (row - 1) * f.cell_h;
  size_t i = s.find('q');
  if (s.substr(0, 2) != "\x1bP" || i == std::string_view::npos) {
    f.faults.push_back("no sixel start");
    return;
  }
  ++i;
  int w = 0, h = 0;
  if (i < s.size() && s[i] == '"') {  // raster attributes: aspect, aspect, width, height
    ++i;
    number(s, i), ++i, number(s, i), ++i;
    w = number(s, i), ++i;
    h = number(s, i);
  }
  ++f.images;
  f.largest_width = std::max(f.largest_width, w);
  f.largest_height = std::max(f.largest_height, h);
  int x = 0, band = 0, colour = 0;
  int* const pixels = f.pixels.data();
  while (i < s.size()) {
    const char c = s[i];
    if (c == '\x1b') break;
    if (c == '#') {
      ++i;
      // The mask keeps the index within the 256 registers: 256 selects 0.
      colour = number(s, i) & 255;
      if (i < s.size() && s[i] == ';') {
        ++i;
        number(s, i), ++i;  // colour space 2: per cent
        int rgb[3];
        for (int& v : rgb) {
          v = number(s, i);
          if (i < s.size() && s[i] == ';') ++i;
        }
        f.registers[size_t(colour)] = {rgb[0], rgb[1], rgb[2]};
      }
      continue;
    }
    int repeat = 1;
    if (c == '!') {
      ++i;
      repeat = number(s, i);
    }
    if (i >= s.size()) break;
    const char sx = s[i++];
    if (sx == '$') {
      x = 0;
    } else if (sx == '-') {
      x = 0, band += 6;
    } else if (sx >= '?' && sx <= '~') {
      // Each character holds six pixels, lowest bit on top: 'A' minus '?' is 2, so only the second
      // row of the band is set. Clear bits leave older pixels as they were.
      for (int k = 0; k < repeat; ++k, ++x)
        for (int bit = 0; bit < 6; ++bit) {
          if (!(((sx - '?') >> bit) & 1)) continue;
          const int px = left + x, py = top + band + bit;
          // A width or height of 0 means none was declared, so then only the frame limits the
          // drawing.
          if ((w > 0 && x >= w) || (h > 0 && band + bit >= h) || px < 0 || py < 0 ||
              px >= f.width || py >= f.height) {
            f.faults.push_back("a sixel off the image or the frame");
            return;
          }
          pixels[py * f.width + px] = colour;
        }
    } else {
      f.faults.push_back(std::string("unexpected ") + sx);
      return;
    }
  }
  if (s.substr(s.size() >= 2 ? s.size() - 2 : 0) != "\x1b\\") f.faults.push_back("no terminator");
}

void draw_output(SixelFrame& f, std::string_view bytes) {
  int row = 1, col = 1;
  for (size_t i = 0; i < bytes.size();) {
    if (bytes.substr(i, 2) == "\x1b[") {
      size_t j = i + 2;
      const int r = number(bytes, j);
      int c = 1;
      if (j < bytes.size() && bytes[j] == ';') ++j, c = number(bytes, j);
      if (j < bytes.size() && bytes[j] == 'H') {
        row = std::max(r, 1), col = std::max(c, 1);
        i = j + 1;
        continue;
      }
      // Not a cursor move: only the introducer is skipped, and the rest passes byte by byte.
      i += 2;
    } else if (bytes.substr(i, 2) == "\x1bP") {
      const size_t end = bytes.find("\x1b\\", i);
      if (end == std::string_view::npos) {
        f.faults.push_back("an image without its end");
        return;
      }
      draw_sixel(f, bytes.substr(i, end + 2 - i), row, col);
      i = end + 2;
    } else {
      ++i;
    }
  }
}

}  // namespace kr::test
