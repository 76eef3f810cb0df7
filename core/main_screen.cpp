/*
 * Paints the main screen from a layout given as data and builds the menu that runs over it. Both
 * functions read the same menu items, so the menu's entries sit where the words were drawn.
 */
#include "core/main_screen.h"

#include <vector>

namespace kr::app {

void draw_main_screen(Screen& s, const MainScreenLayout& layout) {
  // Order matters: clearing comes first, and later pieces overwrite earlier ones.
  s.clear(layout.base);
  for (const ScreenFill& f : layout.fills) s.fill(f.rect, ' ', f.attr);

  s.box(layout.menu_box, Frame::double_line, attr::menu_box);
  s.shadow(layout.menu_box);
  for (const ScreenText& item : layout.menu_items)
    s.put(item.row, item.col, item.text, attr::menu_box);

  s.box(layout.panel, Frame::double_line, attr::panel);
  s.shadow(layout.panel);
  for (const ScreenText& l : layout.panel_labels) s.put(l.row, l.col, l.text, attr::panel);

  // Drawn last, each in its own colour, so no box covers them.
  for (const ScreenText& t : layout.texts) s.put(t.row, t.col, t.text, t.attr);
}

form::Menu main_menu(Console& con, const MainScreenLayout& layout) {
  std::vector<form::MenuItem> items;
  for (const ScreenText& m : layout.menu_items) items.push_back({m.row, m.col, m.text});
  return form::Menu(con, items, attr::menu_box, attr::menu_bar, form::Menu::Layout::column);
}

}  // namespace kr::app
