// What a terminal that shows sixel images would show: each image drawn onto a frame of
// pixels with its top left at the cell the cursor stood on, colour registers set as the
// images set them. A test decodes what the program sent and compares pixels with the fonts
// and the rasters it expects.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace kr::test {

struct SixelFrame {
  int width = 0, height = 0, cell_w = 1, cell_h = 1;
  std::vector<int> pixels;  // colour register a pixel, -1 where no image drew
  std::array<std::array<int, 3>, 256> registers{};  // red, green, blue in per cent
  std::vector<std::string> faults;                  // what could not be decoded
  int images = 0;
  int largest_width = 0, largest_height = 0;  // of the images drawn

  SixelFrame(int w, int h, int cw, int ch)
      : width(w), height(h), cell_w(cw), cell_h(ch), pixels(size_t(w * h), -1) {}
  int at(int x, int y) const { return pixels[size_t(y * width + x)]; }
};

// Draws one sixel image (ESC P ... ESC \) with its top left at cell (row, col), from 1.
void draw_sixel(SixelFrame& frame, std::string_view image, int row, int col);
// Draws what a stream of output holds: cursor moves (ESC [ row ; col H, ESC [ H) and sixel
// images; other bytes leave the frame alone.
void draw_output(SixelFrame& frame, std::string_view bytes);

}  // namespace kr::test
