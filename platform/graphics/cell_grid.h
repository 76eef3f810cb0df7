// A grid of text cells of any size for the graph screen (the cell screen of
// platform/screen is 25 x 80; a larger terminal gives the graph more cells), with the
// braille dots each cell holds, and the mapping of kit units onto it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/graphics/geometry.h"
#include "platform/screen/screen.h"

namespace kr::gk {

constexpr Attr blank_attr = make_attr(pc::light_grey, pc::black);

struct CellGrid {
  int rows = Screen::rows, cols = Screen::cols;
  std::vector<Cell> cells = std::vector<Cell>(size_t(rows * cols), Cell{U' ', blank_attr});
  std::vector<uint8_t> dots = std::vector<uint8_t>(size_t(rows * cols), 0);  // braille bits

  CellGrid() = default;
  CellGrid(int r, int c)
      : rows(r), cols(c), cells(size_t(r * c), Cell{U' ', blank_attr}), dots(size_t(r * c), 0) {}
  // Rows and columns count from 0 here.
  Cell& at(int row, int col) { return cells[size_t(row * cols + col)]; }
  const Cell& at(int row, int col) const { return cells[size_t(row * cols + col)]; }
  bool inside(int row, int col) const { return row >= 0 && row < rows && col >= 0 && col < cols; }
};

// Copies the grid onto a cell screen, as far as both reach.
void show_on(const CellGrid& grid, Screen& screen);

// Where kit units land on a grid. The band below the x axis (y under 210, the legend and
// the X labels) has one row for every 30 units, so each legend line has its own row; the
// rows that remain are the plot area above it, from the x axis at y 225 to the top.
// Braille dots are 2 a cell across and 4 down.
struct CellLayout {
  int rows = Screen::rows, cols = Screen::cols;
  static constexpr int band_rows = 7, band_top = band_rows * char_height, axis_y = 225;

  int plot_rows() const { return rows - band_rows; }
  // Dot column (0 at the left, 2 a cell) and dot row (0 at the top, 4 a cell) of a point.
  int dot_col(double x) const;
  int dot_row(double y) const;
  // The row of a text standing on y, and the column where one starting at x begins: the
  // cell of its own line (in the plot, the row of a point 2 units above y, so a Y label
  // shares the row of the values it names).
  int text_row(double y) const;
  int text_col(double x) const;
};

}  // namespace kr::gk
