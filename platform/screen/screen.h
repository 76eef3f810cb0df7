// The 25 x 80 text screen as a plain grid of cells: a Unicode character of one column and a
// PC attribute each. Procedures draw here in code page 437, which is translated as it is put;
// only the terminal backend shows it.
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
  char32_t ch = U' ';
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

// What a cell shows for a character put through the Unicode path that does not take exactly
// one column (wide, combining, control) or is no character at all: U+FFFD, the replacement
// character, everywhere.
constexpr char32_t placeholder = U'\uFFFD';

// u when it takes exactly one column, else the placeholder: what a cell may hold.
char32_t one_column(char32_t u);

// Code page 437 codes that procedures put.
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
  void fill(const Rect& r, uint8_t ch, Attr a);  // ch in code page 437
  void fill_attr(const Rect& r, Attr a);
  void clear(Attr a);
  void box(const Rect& r, Frame f, Attr a);
  // The dark shadow one column to the right of r and one row below it (shifted one cell),
  // keeping the characters under it.
  void shadow(const Rect& r);
  // Moves the rows of r up (n > 0) or down (n < 0) by |n|, blanking the rows uncovered.
  void scroll(const Rect& r, int n, Attr blank);

  // Writes Unicode characters from (row, col), one cell each, for renderers that need
  // characters code page 437 lacks (braille dots); what takes other than one column becomes
  // the placeholder, so the characters after it keep their columns.
  void put_unicode(int row, int col, std::u32string_view text, Attr a);
  void put_utf8(int row, int col, std::string_view text, Attr a);  // ill-formed bytes: placeholder

  // The text of a row, columns col..col+len-1, in UTF-8.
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
    // The window over it has a shadow in its last column and row, through which the
    // characters beneath show.
    bool shadowed = false;
  };
  Saved save(const Rect& r) const;
  void restore(const Saved& s);

  // Open windows, bottom first: each is what a window puts back when it closes.
  void push_layer(Saved* under) { layers_.push_back(under); }
  void pop_layer(const Saved* under) { std::erase(layers_, under); }
  // Writes characters (code page 437) on the screen beneath every open window: a cell that a
  // window covers changes in what that window puts back, so the main screen is right when it
  // closes and the window stays whole while it is open. A character beneath a window's
  // shadow shows through it at once, as the shadow showed it before.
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
