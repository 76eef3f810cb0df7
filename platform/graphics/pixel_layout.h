// Where kit units land on a raster, for the pixel renderer. Two ways:
//  - a picture (PCX files, printing): 1350 x 1000 pixels, one a kit unit, so pixel (px, row)
//    stands for the kit point (px, 999 - row); each character in its kit cell of 16.875 x
//    30 pixels, in the 16 x 32 fonts (their letters and digits are 30 rows high);
//  - a terminal's cells (sixel): rows x cols cells of cell_w x cell_h pixels laid out as the
//    cell renderer lays out its grid (cell_grid.h: each legend line a row of cells, the plot
//    above the x axis in the rows left); texts on whole cells, one character a cell, in the
//    font of the cell's own size, but for the Y labels: each stands with its middle at the
//    pixel row of the rate it names, so the x axis lies half a cell above the legend band,
//    where the label 0 has room. The picture the terminal shows is drawn at its own
//    resolution, never shrunk from a larger one.
#pragma once

#include "platform/graphics/cell_grid.h"
#include "platform/graphics/font.h"
#include "platform/graphics/geometry.h"
#include "platform/graphics/raster.h"

namespace kr::gk {

struct PixelLayout {
  int width = kit_width, height = kit_height;
  bool on_cells = false;
  CellLayout grid;             // on cells: the grid
  int cell_w = 0, cell_h = 0;  // on cells: a cell's pixels
  int line_width = 2;          // pixels across a line (a kit line is two units wide)
  int axis_lift = 0;           // on cells: pixels between the band's top and the x axis
  const BitmapFont* fonts[2] = {nullptr, nullptr};  // of the character sets 0 and 1

  static PixelLayout picture();
  static PixelLayout cells(int rows, int cols, int cell_w, int cell_h);

  // The pixel a kit point lands on (rows from the top), kept on the raster.
  int column(double x) const;
  int row(double y) const;
  // The pixels to draw again when what changed lies within b. On cells: whole cells, and one
  // more all around, as a text may stand a row off its line and a column off its x.
  PixRect damage_rect(const Box& b) const;
  const BitmapFont& font(int set) const { return *fonts[set == 1 ? 1 : 0]; }
};

}  // namespace kr::gk
