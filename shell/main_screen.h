// The tester's main screen: title rows, the menu box, the Current Setup Parameters panel
// with its labels, and the bottom block with the File Name and Run Date.
#pragma once

#include <array>
#include <string>

#include "platform/screen/screen.h"

namespace kr::app {

struct MainMenuItem {
  int row;
  const char* text;
};
inline constexpr std::array<MainMenuItem, 5> main_menu_items = {{
    {5, " File       "},
    {7, " Setup      "},
    {9, " Run        "},
    {11, " Display    "},
    {13, " Exit       "},
}};
constexpr int main_menu_col = 5;

void draw_main_screen(Screen& s);

}  // namespace kr::app
