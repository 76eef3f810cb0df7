/*
 * Writes characters without passing a colour, and clears a rectangle row by row with one string of
 * blanks.
 */
#include "platform/form/form.h"

#include <string>

namespace kr::form {

void show(Console& con, int row, int col, std::string_view text) {
  con.screen().put_chars(row, col, text);
}

void blank(Console& con, const Rect& r) {
  // A negative width cast to size_t would ask for an enormous string.
  if (r.cols <= 0) return;
  std::string blanks(static_cast<size_t>(r.cols), ' ');
  for (int y = r.row; y <= r.bottom(); ++y) con.screen().put_chars(y, r.col, blanks);
}

void hide_cursor(Console& con) {
  con.screen().cursor.visible = false;
}

}  // namespace kr::form
