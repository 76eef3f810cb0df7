/*
 * Draws into an in-memory grid of 25 by 80 cells. Text arrives as code page 437 bytes, Unicode
 * characters or UTF-8 and is stored as one Unicode character per cell, so readers of the grid need
 * no code page. Drawing outside the grid is dropped instead of reported, which lets windows and
 * shadows hang over the edge. Windows save a region before drawing and restore it on closing; the
 * list of these saved regions, bottom first, lets text be changed beneath windows that are still
 * open.
 */
#include "platform/screen/screen.h"

#include <algorithm>

#include "platform/text/char_width.h"
#include "platform/text/cp437.h"
#include "platform/text/fixed_string.h"
#include "platform/text/utf8.h"

namespace kr {

namespace {
// frame_chars fills this by position, so the order of the members must match its lists.
struct FrameChars {
  uint8_t tl, tr, bl, br, h, v;
};
FrameChars frame_chars(Frame f) {
  switch (f) {
    case Frame::single:
      return {0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3};
    case Frame::double_line:
      return {0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA};
    case Frame::double_top:
      return {0xD5, 0xB8, 0xD4, 0xBE, 0xCD, 0xB3};
    case Frame::none:
      break;
  }
  return {' ', ' ', ' ', ' ', ' ', ' '};
}
const Cell outside_cell{};

// Without the cast, bytes from 0x80 up would be negative where char is signed.
char32_t from_byte(char c) {
  return cp437::to_unicode(static_cast<uint8_t>(c));
}
}  // namespace

char32_t one_column(char32_t u) {
  return char_width(u) == 1 ? u : placeholder;
}

Screen::Screen() {
  clear(attr::plain);
}

// Cells lie row by row: row 2, column 3 is index 1 * 80 + 2 = 82. Outside the grid a blank cell is
// returned.
const Cell& Screen::at(int row, int col) const {
  if (!inside(row, col)) return outside_cell;
  return cells_[static_cast<size_t>((row - 1) * cols + (col - 1))];
}

Cell& Screen::at(int row, int col) {
  if (!inside(row, col)) {
    // Reset on each use, so an earlier write outside the grid cannot be read back.
    spare_ = Cell{};
    return spare_;
  }
  return cells_[static_cast<size_t>((row - 1) * cols + (col - 1))];
}

// Each column is checked by itself, so text starting at column -1 loses two characters and its
// third lands in column 1.
void Screen::put(int row, int col, std::string_view text, Attr a) {
  for (size_t i = 0; i < text.size(); ++i) {
    int c = col + static_cast<int>(i);
    if (inside(row, c)) at(row, c) = Cell{from_byte(text[i]), a};
  }
}

void Screen::put_chars(int row, int col, std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    int c = col + static_cast<int>(i);
    if (inside(row, c)) at(row, c).ch = from_byte(text[i]);
  }
}

void Screen::fill(const Rect& r, uint8_t ch, Attr a) {
  const Cell cell{cp437::to_unicode(ch), a};
  for (int y = r.row; y <= r.bottom(); ++y)
    for (int x = r.col; x <= r.right(); ++x)
      if (inside(y, x)) at(y, x) = cell;
}

void Screen::fill_attr(const Rect& r, Attr a) {
  for (int y = r.row; y <= r.bottom(); ++y)
    for (int x = r.col; x <= r.right(); ++x)
      if (inside(y, x)) at(y, x).attr = a;
}

void Screen::clear(Attr a) {
  cells_.fill(Cell{U' ', a});
}

void Screen::box(const Rect& r, Frame f, Attr a) {
  fill(r, ' ', a);
  // A frame needs two rows and two columns for its corners; anything smaller stays a plain filled
  // area.
  if (f == Frame::none || r.rows < 2 || r.cols < 2) return;
  const FrameChars fc = frame_chars(f);
  auto cell = [a](uint8_t code) { return Cell{cp437::to_unicode(code), a}; };
  for (int x = r.col + 1; x < r.right(); ++x) {
    at(r.row, x) = cell(fc.h);
    at(r.bottom(), x) = cell(fc.h);
  }
  for (int y = r.row + 1; y < r.bottom(); ++y) {
    at(y, r.col) = cell(fc.v);
    at(y, r.right()) = cell(fc.v);
  }
  at(r.row, r.col) = cell(fc.tl);
  at(r.row, r.right()) = cell(fc.tr);
  at(r.bottom(), r.col) = cell(fc.bl);
  at(r.bottom(), r.right()) = cell(fc.br);
}

// For rows 5 to 7 and columns 10 to 29, this darkens column 30 in rows 6 to 8 and row 8 in columns
// 11 to 30.
void Screen::shadow(const Rect& r) {
  fill_attr(Rect{r.row + 1, r.right() + 1, r.rows, 1}, attr::shadow);
  fill_attr(Rect{r.bottom() + 1, r.col + 1, 1, r.cols}, attr::shadow);
}

void Screen::scroll(const Rect& r, int n, Attr blank) {
  if (n == 0 || r.rows <= 0) return;
  // Source and target rows overlap, so rows are read from a copy. With n = 1 each row takes the
  // one below it and the last stays blank; when |n| reaches the row count, all stay blank.
  Saved s = save(r);
  fill(r, ' ', blank);
  for (int y = 0; y < r.rows; ++y) {
    int from = y + n;
    if (from < 0 || from >= r.rows) continue;
    for (int x = 0; x < r.cols; ++x)
      at(r.row + y, r.col + x) = s.cells[static_cast<size_t>(from * r.cols + x)];
  }
}

void Screen::put_unicode(int row, int col, std::u32string_view text, Attr a) {
  for (size_t i = 0; i < text.size(); ++i) {
    int c = col + static_cast<int>(i);
    if (inside(row, c)) at(row, c) = Cell{one_column(text[i]), a};
  }
}

void Screen::put_utf8(int row, int col, std::string_view text, Attr a) {
  put_unicode(row, col, decode_utf8(text), a);
}

// Stops at column 80, so the result can have fewer than len characters; in bytes it may be longer,
// being UTF-8.
std::string Screen::text(int row, int col, int len) const {
  std::string s;
  for (int x = col; x < col + len && x <= cols; ++x) append_utf8(s, at(row, x).ch);
  return s;
}

// Cells outside the screen are saved as blanks, which keeps the row-by-row positions that restore
// and put_beneath count on.
Screen::Saved Screen::save(const Rect& r) const {
  Saved s{r, {}};
  s.cells.reserve(static_cast<size_t>(std::max(0, r.rows * r.cols)));
  for (int y = r.row; y <= r.bottom(); ++y)
    for (int x = r.col; x <= r.right(); ++x) s.cells.push_back(at(y, x));
  return s;
}

void Screen::restore(const Saved& s) {
  // i advances for cells outside the screen too, or the rest would land in the wrong places.
  size_t i = 0;
  for (int y = s.rect.row; y <= s.rect.bottom(); ++y)
    for (int x = s.rect.col; x <= s.rect.right(); ++x, ++i)
      if (inside(y, x)) at(y, x) = s.cells[i];
}

namespace {
// Whether (row, col) shows what lies beneath a window with a shadow over r: its last column
// and row hold the shadow (and, at two corners, nothing of the window at all).
bool shows_through(const Rect& r, int row, int col) {
  return col == r.right() || row == r.bottom();
}
}  // namespace

void Screen::put_beneath(int row, int col, std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const int c = col + static_cast<int>(i);
    if (!inside(row, c)) continue;
    const char32_t ch = from_byte(text[i]);
    // Down through the windows, bottom first: the character goes into what each gives back
    // for as long as it shows through the shadows of those beneath.
    bool shows = true;
    for (Saved* layer : layers_) {
      const Rect& r = layer->rect;
      if (!(row >= r.row && row <= r.bottom() && c >= r.col && c <= r.right())) continue;
      if (shows) layer->cells[static_cast<size_t>((row - r.row) * r.cols + (c - r.col))].ch = ch;
      // Once a window covers the cell with anything but its shadow, neither the windows above nor
      // the screen itself get the character.
      shows = shows && layer->shadowed && shows_through(r, row, c);
    }
    if (shows) at(row, c).ch = ch;
  }
}

std::string centred(std::string_view text, int width) {
  std::string_view t = clip(left_justify(text));
  // Adding 1 puts the odd blank in front: "abc" in width 10 gets (10 - 3 + 1) / 2 = 4 blanks
  // before it and 3 behind.
  int lead = (width - static_cast<int>(t.size()) + 1) / 2;
  if (lead < 0) lead = 0;
  std::string r(static_cast<size_t>(lead), ' ');
  r += t;
  return pad(r, static_cast<size_t>(std::max(width, 0)));
}

}  // namespace kr
