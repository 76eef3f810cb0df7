#include "platform/form/form.h"

#include <string>

namespace kr::form {

namespace {
// The framed part of the window: all of it, less the shadow column and row.
Rect frame_rect(const WindowSpec& s) {
  // A 7 by 22 window with shadow gets a 6 by 21 frame.
  int cut = s.shadow ? 1 : 0;
  return Rect{s.row, s.col, s.rows - cut, s.cols - cut};
}
}  // namespace

Window::Window(Console& con, const WindowSpec& layout)
    : con_(con),
      layout_(layout),
      under_(con.screen().save(Rect{layout.row, layout.col, layout.rows, layout.cols})),
      cursor_(con.screen().cursor) {
  Screen& s = con_.screen();
  under_.shadowed = layout_.shadow;
  s.push_layer(&under_);
  Rect frame = frame_rect(layout_);
  s.box(frame, layout_.frame, layout_.attr);
  if (layout_.shadow) s.shadow(frame);
}

Window::~Window() {
  close();
}

void Window::close() {
  // Makes a second close harmless: the destructor after an explicit close() doesn't put old
  // contents over newer drawing.
  if (!open_) return;
  con_.screen().pop_layer(&under_);
  con_.screen().restore(under_);
  con_.screen().cursor = cursor_;
  open_ = false;
}

void Window::text(int r, int c, std::string_view s) {
  text(r, c, s, layout_.attr);
}

void Window::text(int r, int c, std::string_view s, Attr a) {
  con_.screen().put(row(r), col(c), s, a);
}

void Window::blank(int r, int c, int n) {
  if (n > 0) text(r, c, std::string(static_cast<size_t>(n), ' '));
}

}  // namespace kr::form
