#include "platform/form/form.h"

#include <string>

namespace kr::form {

namespace {
// The framed part of the window: all of it, less the shadow column and row.
Rect frame_rect(const WindowSpec& s) {
  int cut = s.shadow ? 1 : 0;
  return Rect{s.row, s.col, s.rows - cut, s.cols - cut};
}
}  // namespace

Window::Window(Console& con, const WindowSpec& spec)
    : con_(con),
      spec_(spec),
      under_(con.screen().save(Rect{spec.row, spec.col, spec.rows, spec.cols})),
      cursor_(con.screen().cursor) {
  Screen& s = con_.screen();
  s.push_layer(&under_);
  Rect frame = frame_rect(spec_);
  s.box(frame, spec_.frame, spec_.attr);
  if (spec_.shadow) s.shadow(frame);
}

Window::~Window() {
  close();
}

void Window::close() {
  if (!open_) return;
  con_.screen().pop_layer(&under_);
  con_.screen().restore(under_);
  con_.screen().cursor = cursor_;
  open_ = false;
}

void Window::text(int r, int c, std::string_view s) {
  text(r, c, s, spec_.attr);
}

void Window::text(int r, int c, std::string_view s, Attr a) {
  con_.screen().put(row(r), col(c), s, a);
}

void Window::blank(int r, int c, int n) {
  if (n > 0) text(r, c, std::string(static_cast<size_t>(n), ' '));
}

}  // namespace kr::form
