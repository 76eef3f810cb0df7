// The form facility: pop-up windows that restore what was under them, menus, entry
// fields, multi-field forms and the comment text field. Screens are written as a short
// table of texts and fields, then a loop on accept():
//
//   Window w(con, {6, 29, 7, 22});                 // place, size (shadow included), colours
//   Menu m = Menu::column(con, 8, 31, {" Uni-Directional ", " Bi-Directional  "});
//   MenuResult r = m.accept({.alerted = {key::Left, key::Right}});
//   if (r.chosen) ...                                // r.item counts from 1
//
// Positions of fields and menu items are screen rows and columns (from 1); Window::row()
// and Window::col() turn window-relative places into screen places.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/console/console.h"
#include "platform/screen/keys.h"
#include "platform/screen/screen.h"

namespace kr::form {

// Which keys end entry besides the field's own, and which keys act as others. A field
// reads them so: a typed key first becomes the key it acts as, and that key is what the
// field reacts to; the result still reports the key typed.
struct Accept {
  // Initialised here so that designated initialisers may name either one alone.
  std::vector<int> alerted{};                  // these keys end entry and are reported
  std::vector<std::pair<int, int>> aliases{};  // {key typed, key it acts as}

  int acting_key(int typed) const {
    for (const auto& [from, to] : aliases)
      if (from == typed) return to;
    return typed;
  }
  bool is_alerted(int k) const {
    return std::find(alerted.begin(), alerted.end(), k) != alerted.end();
  }
};

struct WindowSpec {
  int row = 1, col = 1;    // top-left corner on the screen
  int rows = 0, cols = 0;  // size including the shadow column and row when shadow is on
  Attr attr = attr::pulldown;
  Frame frame = Frame::double_line;
  bool shadow = true;
};

// A pop-up window. It saves the screen under it (shadow included) when it opens and puts
// it back exactly when it closes or goes out of scope.
class Window {
 public:
  Window(Console& con, const WindowSpec& layout);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  void close();
  bool is_open() const { return open_; }

  // Screen row and column of a window row and column (both from 1).
  int row(int r) const { return layout_.row + r - 1; }
  int col(int c) const { return layout_.col + c - 1; }
  const WindowSpec& layout() const { return layout_; }
  Console& console() { return con_; }

  // Texts at window-relative places, in the window colour unless one is given.
  void text(int r, int c, std::string_view s);
  void text(int r, int c, std::string_view s, Attr a);
  // Blanks n characters from a window-relative place.
  void blank(int r, int c, int n);

 private:
  Console& con_;
  WindowSpec layout_;
  Screen::Saved under_;
  Screen::Cursor cursor_;
  bool open_ = true;
};

struct MenuItem {
  int row = 0, col = 0;  // screen place of the item
  std::string text;
};

struct MenuResult {
  bool chosen = false;  // an item was chosen (Enter, or a key aliased to Enter)
  int item = 0;         // the chosen or highlighted item, from 1
  int key = 0;          // the key that ended entry
};

// A menu list with a selection bar. The highlighted item stays between accepts.
class Menu {
 public:
  enum class Layout { column, row };
  Menu(Console& con, std::vector<MenuItem> items, Attr normal, Attr bar, Layout layout);
  // Items one per row from (row, col), as in every pull-down.
  static Menu column(Console& con, int row, int col, std::vector<std::string> texts,
                     Attr normal = attr::pulldown, Attr bar = attr::pulldown_bar);
  // Items on one row at the given columns; Left and Right move the bar.
  static Menu row(Console& con, int row, std::vector<std::pair<int, std::string>> items,
                  Attr normal = attr::pulldown, Attr bar = attr::pulldown_bar);

  // Up and Down (Left and Right for a row) move the bar, Home and End go to the ends,
  // Enter chooses, Esc and alerted keys end entry without a choice. With edge_keys set,
  // Up on the first item and Down on the last end entry too (lists that scroll).
  MenuResult accept(const Accept& a = {});
  void set_edge_keys(bool on) { edge_keys_ = on; }

  int selected() const { return selected_; }
  void select(int item);
  // Replaces an item's text (lists whose rows show different entries as they scroll).
  void set_text(int item, std::string_view text);
  void draw();
  int size() const { return static_cast<int>(items_.size()); }

 private:
  Console& con_;
  std::vector<MenuItem> items_;
  Attr normal_, bar_;
  Layout layout_;
  int selected_ = 1;
  bool edge_keys_ = false;
};

enum class EntryKind {
  text,    // any printable characters
  number,  // digits and a leading sign; whether it is a valid number the procedure asks
  time,    // "hh:mm": digits, the colon kept in place
  date,    // "mm/dd/yy": digits, the slashes kept in place
};

struct EntrySpec {
  int row = 0, col = 0;  // screen place
  int width = 1;         // characters shown
  int max_len = 0;       // characters held (0: width); a longer text scrolls sideways
  EntryKind kind = EntryKind::text;
  Attr attr = attr::pulldown;
  bool upper = false;               // letters typed are upper-cased
  bool complete_when_full = false;  // one-character answers end as soon as typed
};

struct EntryResult {
  bool completed = false;  // ended forward: Enter, Tab, or typed full
  int key = 0;             // the key that ended entry
};

// An entry field: Left, Right, Home, End, Backspace, Del, Ins (insert or overwrite). Every
// field starts with the cursor behind its value: the first character typed replaces the
// value, an editing key first (Backspace, Del, Ins, the arrows, Home, End) edits it.
class Entry {
 public:
  Entry(Console& con, const EntrySpec& layout, std::string_view value = {});
  void set(std::string_view value);
  // The value as typed, trailing blanks removed; a time or date without digits is empty.
  std::string value() const;
  void draw();
  // Edits until Enter or Tab (completed), Esc, Up, BackTab, Down or an alerted key. Down
  // ends without completed; a Form takes it as moving on. The cursor is shown on the
  // characters held, behind the last one on its place.
  EntryResult accept(const Accept& a = {});
  const EntrySpec& layout() const { return layout_; }

 private:
  Console& con_;
  EntrySpec layout_;
  std::string text_;
  int cursor_ = 0;  // position in text_
  int scroll_ = 0;  // first character shown
  bool insert_ = true;
};

struct FormResult {
  int key = 0;        // the key that ended entry
  int field = 0;      // the field that was active when entry ended, from 1
  bool done = false;  // moved on past the last field
};

// Several entries edited in turn: Enter, Tab and Down move on, Up and BackTab move back;
// moving on past the last field ends with done; Esc and alerted keys end at once.
class Form {
 public:
  explicit Form(Console& con) : con_(con) {}
  // Adds a field; returns its number (from 1).
  int add(const EntrySpec& layout, std::string_view value = {});
  Entry& field(int n) { return fields_.at(static_cast<size_t>(n - 1)); }
  void select(int n) { active_ = n; }
  void draw();
  FormResult accept(const Accept& a = {});

 private:
  Console& con_;
  std::vector<Entry> fields_;
  int active_ = 1;
};

// A text field of several lines (the comment memo: 4 lines of 50). Typing, arrows, Home,
// End, Backspace, Del and Enter (next line) edit; Esc, F10 and alerted keys end entry;
// moving forward past the last line ends with completed.
class TextArea {
 public:
  TextArea(Console& con, int row, int col, int lines, int width, Attr a, std::string_view text);
  // All lines * width characters, blank-padded.
  std::string text() const { return text_; }
  void draw();
  EntryResult accept(const Accept& a = {});

 private:
  Console& con_;
  int row_, col_, lines_, width_;
  Attr attr_;
  std::string text_;
  int cursor_ = 0;
  bool insert_ = true;
};

// Shows a value at a screen place, in the colour already there.
void show(Console& con, int row, int col, std::string_view text);
// Blanks a rectangle in the colour already there.
void blank(Console& con, const Rect& r);
void hide_cursor(Console& con);

}  // namespace kr::form
