// The 25 x 80 text screen as a plain grid of cells: a code page 437 character and a PC
// attribute each. Procedures draw here; only the terminal backend shows it.
// Rows and columns count from 1, as on the screens the procedures describe.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/screen/attr.h"

namespace kr {

struct Cell {
  uint8_t ch = ' ';
  Attr attr = attr::plain;
  bool operator==(const Cell&) const = default;
};

struct Rect {
  int row = 1, col = 1, rows = 0, cols = 0;
  int bottom() const { return row + rows - 1; }
  int right() const { return col + cols - 1; }
};

enum class Frame {
  none,
  single,
  double_line,
  double_top
};  // double_top: double top and bottom, single sides

// Code page 437 box characters.
namespace cp437 {
constexpr uint8_t pointer = 0x10, small_square = 0xFE, vline = 0xB3;
}

class Screen {
 public:
  static constexpr int rows = 25, cols = 80;

  Screen();

  const Cell& at(int row, int col) const;
  Cell& at(int row, int col);

  // Writes text (code page 437 bytes) from (row, col); cells past column 80 are dropped.
  void put(int row, int col, std::string_view text, Attr a);
  // Writes the characters only, keeping the attributes of the cells.
  void put_chars(int row, int col, std::string_view text);
  void fill(const Rect& r, uint8_t ch, Attr a);
  void fill_attr(const Rect& r, Attr a);
  void clear(Attr a);
  void box(const Rect& r, Frame f, Attr a);
  // The dark shadow one column to the right of r and one row below it (shifted one cell),
  // keeping the characters under it.
  void shadow(const Rect& r);
  // Moves the rows of r up (n > 0) or down (n < 0) by |n|, blanking the rows uncovered.
  void scroll(const Rect& r, int n, Attr blank);

  // The text of a row, columns col..col+len-1, as characters.
  std::string text(int row, int col = 1, int len = cols) const;

  struct Cursor {
    int row = 1, col = 1;
    bool visible = false;
  };
  Cursor cursor;

  // Exact copy of a region, for windows that restore what was under them.
  struct Saved {
    Rect rect;
    std::vector<Cell> cells;
  };
  Saved save(const Rect& r) const;
  void restore(const Saved& s);

  // Open windows, bottom first: each is what a window puts back when it closes.
  void push_layer(Saved* under) { layers_.push_back(under); }
  void pop_layer(const Saved* under) { std::erase(layers_, under); }
  // Writes characters on the screen beneath every open window: a cell that a window covers
  // changes in what that window puts back, so the main screen is right when it closes and
  // the window stays whole while it is open.
  void put_beneath(int row, int col, std::string_view text);

 private:
  static bool inside(int row, int col) {
    return row >= 1 && row <= rows && col >= 1 && col <= cols;
  }
  std::array<Cell, rows * cols> cells_;
  Cell spare_;  // what a write outside the screen lands on
  std::vector<Saved*> layers_;
};

// text centred in width characters: leading and trailing blanks dropped, then
// (width - length + 1) / 2 blanks in front, padded with blanks to width.
std::string centred(std::string_view text, int width);

}  // namespace kr
