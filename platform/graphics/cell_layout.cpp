#include <algorithm>
#include <cmath>

#include "platform/graphics/cell_grid.h"

namespace kr::gk {

void show_on(const CellGrid& grid, Screen& screen) {
  for (int r = 0; r < std::min(grid.rows, Screen::rows); ++r)
    for (int c = 0; c < std::min(grid.cols, Screen::cols); ++c)
      screen.at(r + 1, c + 1) = grid.at(r, c);
}

int CellLayout::dot_col(double x) const {
  const int d = static_cast<int>(std::floor(x * 2 * cols / kit_width));
  return std::clamp(d, 0, 2 * cols - 1);
}

int CellLayout::dot_row(double y) const {
  int from_bottom;
  if (y < band_top) {
    const double yy = std::max(0.0, y);
    from_bottom = static_cast<int>(std::floor(yy * 4 / char_height));
  } else {
    // The axis lies in the middle of the plot's lowest dot row, so a clear of the plot
    // just above it leaves the axis standing.
    const double dot_h = (kit_height - axis_y) / (4.0 * std::max(1, plot_rows()));
    const int d = static_cast<int>(std::floor((y - axis_y) / dot_h + 0.5));
    from_bottom = 4 * band_rows + std::clamp(d, 0, 4 * std::max(1, plot_rows()) - 1);
  }
  return std::clamp(4 * rows - 1 - from_bottom, 0, 4 * rows - 1);
}

int CellLayout::text_row(double y) const {
  if (y < band_top) {
    const int k = std::clamp(static_cast<int>(std::floor(y / char_height)), 0, band_rows - 1);
    return rows - 1 - k;
  }
  return dot_row(y + label_under_rate) / 4;
}

int CellLayout::text_col(double x) const {
  return static_cast<int>(std::lround(x * cols / kit_width));
}

}  // namespace kr::gk
