// The graph on a terminal that shows sixel images: the display list drawn at the terminal's
// own pixel size (PixelLayout::cells: its cells, in the font of their size), and the bytes
// that bring the terminal from what it shows to what the list holds. The first picture goes
// whole; after that only the cells whose pixels changed go, as small images placed at their
// cells, so a sample costs what it changed.
#pragma once

#include <string>

#include "platform/graphics/display_list.h"
#include "platform/graphics/pixel_layout.h"
#include "platform/graphics/raster.h"
#include "platform/graphics/sixel.h"

namespace kr::gk {

class SixelScreen {
 public:
  // A picture of rows x cols cells of cell pixels each, from the terminal's top left.
  SixelScreen(int rows, int cols, PixelSize cell);

  bool fits(int rows, int cols, PixelSize cell) const {
    return rows == rows_ && cols == cols_ && cell == cell_;
  }
  const PixelLayout& layout() const { return layout_; }
  // What the terminal shows once the bytes given out so far have arrived.
  const Raster& shown() const { return shown_; }

  // The whole picture: the cursor to the top left, one image.
  std::string whole(const DisplayList& list);
  // What changed within damage (kit units): each block of changed cells as an image after
  // a cursor move to its top left cell; nothing when no pixel changed.
  std::string update(const DisplayList& list, const Box& damage);

 private:
  int rows_, cols_;
  PixelSize cell_;
  PixelLayout layout_;
  Raster now_, shown_;
};

}  // namespace kr::gk
