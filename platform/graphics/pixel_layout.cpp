#include "platform/graphics/pixel_layout.h"

#include <algorithm>
#include <cmath>

namespace kr::gk {

PixelLayout PixelLayout::picture() {
  PixelLayout l;
  const int w = static_cast<int>(char_width);
  for (int set : {0, 1}) l.fonts[set] = &font_for_cell(bold_set(set), w, char_height);
  return l;
}

PixelLayout PixelLayout::cells(int rows, int cols, int cell_w, int cell_h) {
  PixelLayout l;
  l.on_cells = true;
  l.grid = CellLayout{std::max(rows, CellLayout::band_rows + 1), std::max(cols, 1)};
  l.cell_w = std::max(cell_w, 1);
  l.cell_h = std::max(cell_h, 1);
  l.width = l.grid.cols * l.cell_w;
  l.height = l.grid.rows * l.cell_h;
  l.line_width = std::max(1, static_cast<int>(std::lround(2.0 * l.width / kit_width)));
  l.axis_lift = std::min(l.cell_h / 2, std::max(0, l.grid.plot_rows() * l.cell_h - 2));
  for (int set : {0, 1}) l.fonts[set] = &font_for_cell(bold_set(set), l.cell_w, l.cell_h);
  return l;
}

int PixelLayout::column(double x) const {
  const double px = on_cells ? x * width / kit_width : x;
  return std::clamp(static_cast<int>(std::floor(px)), 0, width - 1);
}

int PixelLayout::row(double y) const {
  if (!on_cells) return std::clamp(kit_height - 1 - static_cast<int>(std::floor(y)), 0, height - 1);
  // Counted from the bottom: the band's rows of 30 units, then the plot, whose lowest pixel
  // row has the x axis in its middle, as the cell layout's lowest dot row has.
  int from_bottom;
  const int band_px = CellLayout::band_rows * cell_h;
  if (y < CellLayout::band_top) {
    from_bottom = static_cast<int>(std::floor(std::max(0.0, y) * cell_h / char_height));
  } else {
    const int plot_px = grid.plot_rows() * cell_h - axis_lift;
    const double unit = (kit_height - CellLayout::axis_y) / static_cast<double>(plot_px);
    const int d = static_cast<int>(std::floor((y - CellLayout::axis_y) / unit + 0.5));
    from_bottom = band_px + axis_lift + std::clamp(d, 0, plot_px - 1);
  }
  return std::clamp(height - 1 - from_bottom, 0, height - 1);
}

PixRect PixelLayout::damage_rect(const Box& b) const {
  if (b.empty()) return {};
  if (!on_cells) {
    const Box a = b & whole_screen;
    if (a.empty()) return {};
    // The pixels whose kit points lie in the box.
    const int x0 = static_cast<int>(std::ceil(a.x0)), x1 = static_cast<int>(std::ceil(a.x1));
    const int y0 = static_cast<int>(std::ceil(a.y0)), y1 = static_cast<int>(std::ceil(a.y1));
    // Flipped with the upper edge exclusive: kit rows 10 up to 12 become raster rows 988 and 989.
    return PixRect{x0, kit_height - y1, x1, kit_height - y0} & PixRect{0, 0, width, height};
  }
  // The 1e-6 keeps a box that ends exactly on a cell's edge from counting the next cell as
  // touched; the margin of one cell is added after that.
  const int c0 = column(b.x0) / cell_w - 1, c1 = column(b.x1 - 1e-6) / cell_w + 1;
  // A Y label stands off its row by up to half a cell: one more row covers it.
  int r0 = row(b.y1 - 1e-6) / cell_h - 1, r1 = row(b.y0) / cell_h + 1;
  // The row a text is placed in can differ from the row its pixels fall in, so the rectangle is
  // widened to hold both.
  r0 = std::min(r0, grid.text_row(b.y1 - 1e-6) - 1);
  r1 = std::max(r1, grid.text_row(b.y0) + 1);
  return PixRect{c0 * cell_w, r0 * cell_h, (c1 + 1) * cell_w, (r1 + 1) * cell_h} &
         PixRect{0, 0, width, height};
}

}  // namespace kr::gk
