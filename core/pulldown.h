// The main menu's pull-downs: a box with a shadow joined to the menu box beside its item,
// with a pointer where it meets the menu box.
#pragma once

#include <string>
#include <vector>

#include "platform/form/form.h"

namespace kr::app {

struct PulldownSpec {
  int row, rows, cols;  // top row; size including the shadow
  int item_col;
  std::vector<std::string> items;
  Rect menu_box;  // the main menu box it joins (the program's variant has it)
};

class Pulldown {
 public:
  Pulldown(Console& con, const PulldownSpec& layout);
  // Left ends it like Esc; Right acts as Enter when right_chooses is set.
  form::MenuResult accept(bool right_chooses = false);
  void close() { window_.close(); }

 private:
  form::Window window_;
  form::Menu menu_;
};

}  // namespace kr::app
