#include "results/set_window.h"

#include "config/updconfig.h"
#include "results/dir_picker.h"
#include "results/set_names.h"
#include "shell/status.h"

namespace kr::app {

namespace {
constexpr int name_width = 30, name_max = 200;
}

SetWindow::SetWindow(Tester& t, const form::WindowSpec& spec, std::string_view title,
                     int title_col, int message_width)
    : t_(t),
      w_(t.p.con, spec),
      message_width_(message_width),
      message_col_(message_width == 35 ? 4 : 7),
      name_(t.p.con, {w_.row(3), w_.col(7), name_width, name_max, form::EntryKind::text, spec.attr}),
      answer_(t.p.con, {w_.row(4), w_.col(39), 1, 1, form::EntryKind::text, spec.attr, true, false,
                        true}) {
  w_.text(2, title_col, title);
  w_.text(5, 11, "Press F5 for directory");
  STATUS(t, "filename");
  preset();
}

void SetWindow::preset() {
  std::string dir = t_.p.dos.current();
  name_.set(dir.back() == '\\' ? dir : dir + "\\");
  name_.draw();
}

void SetWindow::message(std::string_view text) { w_.text(4, message_col_, centred(text, message_width_)); }

SetWindow::Entered SetWindow::enter() {
  form::EntryResult r = name_.accept({{key::F5}, {}});
  if (r.key == key::Esc) return Entered::escape;
  if (r.key == key::F5) {
    std::string picked;
    STATUS(t_, "getdirect");
    std::string here = t_.p.dos.current();
    GETDIRECT(t_, picked);
    t_.p.dos.change_dir(here);
    CLRKEYS(t_);
    name_.set(picked);
  }
  if (!name_.value().empty()) name_.set(with_extension(name_.value(), "KRD"));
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
