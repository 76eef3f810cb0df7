// The tester's main screen: title rows, the menu box, the Current Setup Parameters panel
// with its labels, and the bottom block with the File Name and Run Date.
#pragma once

#include "core/main_screen.h"
#include "platform/screen/screen.h"

namespace kr::app {

extern const MainScreenLayout tester_main_screen;

void draw_main_screen(Screen& s);

}  // namespace kr::app
