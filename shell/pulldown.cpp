/*
 * Sets a pull-down against the right edge of the main menu box and runs a column menu inside it.
 */
#include "shell/pulldown.h"

namespace kr::app {

namespace {
// Follows from menu_box in main_screen.cpp: column 3 + 16 columns - 1 = 18. Move both together.
constexpr int menu_box_edge = 18;  // the main menu box's right frame column

}  // namespace

Pulldown::Pulldown(Console& con, const PulldownSpec& layout)
    : window_(con, form::WindowSpec{layout.row, menu_box_edge, layout.rows, layout.cols}),
      menu_(form::Menu::column(con, layout.row + 1, layout.item_col, layout.items)) {
  con.screen().put(layout.row + 1, menu_box_edge, std::string(1, static_cast<char>(cp437::pointer)),
                   attr::pulldown);
  menu_.draw();
}

form::MenuResult Pulldown::accept(bool right_chooses) {
  // Left is an exit key: accept then returns with no item chosen.
  form::Accept a{{key::Left}, {}};
  if (right_chooses) a.aliases.push_back({key::Right, key::Enter});
  return menu_.accept(a);
}

}  // namespace kr::app
