// The main screen as every program of the suite draws it: coloured rows, the menu box with
// its items, the Current Setup Parameters panel with its labels, and the texts around them.
// Each program's top gives its own layout as data.
#pragma once

#include <span>

#include "platform/form/form.h"
#include "platform/screen/screen.h"

namespace kr::app {

struct ScreenText {
  int row, col;
  const char* text;
  Attr attr;
};

struct ScreenFill {
  Rect rect;
  Attr attr;
};

struct MainScreenLayout {
  Attr base;                          // the whole screen before anything is drawn
  std::span<const ScreenFill> fills;  // coloured rows and blocks
  Rect menu_box;
  std::span<const ScreenText> menu_items;  // in the menu box's colour
  Rect panel;
  std::span<const ScreenText> panel_labels;  // in the panel's colour
  std::span<const ScreenText> texts;         // titles and block labels, last
};

void draw_main_screen(Screen& s, const MainScreenLayout& layout);

// The main menu over the layout's items, in the menu box with its selection bar.
form::Menu main_menu(Console& con, const MainScreenLayout& layout);

}  // namespace kr::app
