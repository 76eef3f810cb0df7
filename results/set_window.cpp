#include "results/set_window.h"

#include "core/status.h"
#include "core/updconfig.h"
#include "platform/dos/kept_dir.h"
#include "platform/text/fixed_string.h"
#include "results/dir_picker.h"
#include "results/set_names.h"

namespace kr::app {

namespace {
// 30 characters are shown; a path may be longer than DOS allowed, so more are held.
constexpr int name_width = 30, name_max = static_cast<int>(name_limit);
}  // namespace

SetWindow::SetWindow(Tester& t, const SetWindowSpec& layout)
    : t_(t),
      layout_(layout),
      w_(t.p.con, layout.window),
      name_(t.p.con, {.row = w_.row(3),
                      .col = w_.col(7),
                      .width = name_width,
                      .max_len = name_max,
                      .attr = layout.window.attr}),
      answer_(t.p.con, {.row = w_.row(4),
                        .col = w_.col(39),
                        .width = 1,
                        .attr = layout.window.attr,
                        .upper = true,
                        .complete_when_full = true}) {
  w_.text(2, layout.title_col, layout.title);
  w_.text(5, 11, "Press F5 for directory");
  STATUS(t, "filename");
  preset();
}

Rect SetWindow::area() const {
  const form::WindowSpec& s = layout_.window;
  return Rect{s.row, s.col, s.rows, s.cols};
}

void SetWindow::preset() {
  std::string dir = t_.p.dos.current();
  name_.set(dir.back() == '\\' ? dir : dir + "\\");  // a root already ends in "\"
  name_.draw();
}

void SetWindow::message(std::string_view text) {
  w_.text(4, layout_.message_col,
          pad(centred(text, layout_.message_width), static_cast<size_t>(layout_.message_width)));
}

SetWindow::Entered SetWindow::enter() {
  while (true) {
    form::EntryResult r = name_.accept({.alerted = {key::F5}});
    if (r.key == key::Esc) return Entered::escape;
    if (r.key == key::F5) {
      std::string picked;
      STATUS(t_, "getdirect");
      {
        const KeptDir here;  // the picker walks the directories
        GETDIRECT(t_, picked);
      }
      CLRKEYS(t_);
      name_.set(picked);
      break;
    }
    if (r.completed) break;  // Up and Down leave the one field where it is
  }
  name_with_extension_ = name_.value();
  if (!name_with_extension_.empty())
    name_with_extension_ = with_extension(name_with_extension_, "KRD");
  name_.set(name_with_extension_);  // the entry may cut it; the name is judged in full
  name_.draw();
  return Entered::name;
}

bool SetWindow::confirm_overwrite() {
  answer_.set("");
  message("File name exists! Overwrite? (Y/N)");
  answer_.draw();
  answer_.accept();
  if (answer_.value() == "Y") return true;
  message("");
  preset();
  CLRKEYS(t_);
  return false;
}

}  // namespace kr::app
