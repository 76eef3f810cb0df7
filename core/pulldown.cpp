#include "core/pulldown.h"

#include "platform/text/cp437.h"

namespace kr::app {

namespace {
constexpr uint8_t joins_right = 0xCC, joins_left = 0xB9;  // double-line tees

// Where the pull-down's left frame lies on the menu box's right frame, the two frames
// join: its corners become tees, and the menu box's bottom corner one too.
void join_menu_box(Screen& s, const Rect& box, int top, int bottom) {
  for (int row : {top, bottom})
    if (row > box.row && row < box.bottom())
      s.at(row, box.right()).ch = cp437::to_unicode(joins_right);
  if (top < box.bottom() && bottom > box.bottom())
    s.at(box.bottom(), box.right()).ch = cp437::to_unicode(joins_left);
}
}  // namespace

Pulldown::Pulldown(Console& con, const PulldownSpec& layout)
    : window_(con, form::WindowSpec{layout.row, layout.menu_box.right(), layout.rows, layout.cols}),
      menu_(form::Menu::column(con, layout.row + 1, layout.item_col, layout.items)) {
  join_menu_box(con.screen(), layout.menu_box, layout.row, layout.row + layout.rows - 2);
  con.screen().put(layout.row + 1, layout.menu_box.right(),
                   std::string(1, static_cast<char>(cp437::pointer)), attr::pulldown);
  menu_.draw();
}

form::MenuResult Pulldown::accept(bool right_chooses) {
  form::Accept a{{key::Left}, {}};
  if (right_chooses) a.aliases.push_back({key::Right, key::Enter});
  return menu_.accept(a);
}

}  // namespace kr::app
