/*
 * Paints the fixed parts of the main screen from the back forwards: background, title rows, the
 * two boxes, then the bottom block. Later writes cover earlier ones, so the order of the calls
 * decides what stays visible.
 */
#include "shell/main_screen.h"

#include <utility>

namespace kr::app {

namespace {
// Row, column, rows, columns, counted from 1: this box covers rows 4 to 14 and columns 3 to 18.
constexpr Rect menu_box{4, 3, 11, 16};
constexpr Rect panel{4, 39, 16, 39};

// Panel labels: row, column, text.
struct Label {
  int row, col;
  const char* text;
};
// The size is fixed at 13: an entry left out would give the drawing loop a null text.
constexpr std::array<Label, 13> panel_labels = {{
    {5, 47, "Current Setup Parameters"},
    {7, 41, "From"},
    {8, 41, "To"},
    {10, 41, "Transfer Size :"},
    {10, 66, "Bytes"},
    {11, 41, "Samples       :"},
    {12, 41, "Frequency     :"},
    {13, 41, "Vary Frequency:"},
    {14, 41, "Read/Write    :"},
    {15, 41, "Direction     :"},
    {16, 41, "Multi-File"},
    {17, 41, "Schedule"},
    {18, 41, "Threshold"},
}};
}  // namespace

void draw_main_screen(Screen& s) {
  s.clear(attr::base);
  s.fill(Rect{1, 1, 1, 80}, ' ', attr::title);
  s.put(1, 37, "Korvalen", attr::title);
  s.fill(Rect{2, 1, 1, 80}, ' ', attr::version_row);
  s.put(2, 69, "Version 1.0", attr::version_row);

  s.box(menu_box, Frame::double_line, attr::menu_box);
  s.shadow(menu_box);
  // KRPROG builds its live menu from the same table and column, so it lands exactly on these
  // texts.
  for (const MainMenuItem& item : main_menu_items)
    s.put(item.row, main_menu_col, item.text, attr::menu_box);

  s.box(panel, Frame::double_line, attr::panel);
  s.shadow(panel);
  for (const Label& l : panel_labels) s.put(l.row, l.col, l.text, attr::panel);

  s.fill(Rect{23, 2, 1, 53}, ' ', attr::file_name_block);
  s.put(23, 2, "File Name:", attr::file_name_block);
  // Three rows high, but the next two fills repaint row 24 and columns 61 to 75 of row 25; drawn
  // after them, this block would cover their right-hand ends.
  s.fill(Rect{23, 61, 3, 19}, ' ', attr::run_date_block);
  s.put(23, 62, "Run Date:", attr::run_date_block);
  s.fill(Rect{24, 2, 1, 78}, ' ', attr::prompt_line);
  s.fill(Rect{25, 2, 1, 74}, ' ', attr::bottom_row);
}

}  // namespace kr::app
