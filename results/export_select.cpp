#include "config/updconfig.h"
#include "platform/form/form.h"
#include "results/export.h"
#include "results/set_names.h"
#include "shell/status.h"
#include "shell/text_utils.h"

namespace kr::app {

namespace {
constexpr int name_width = 30, name_max = 200, message_width = 35;

std::string preset(Tester& t) {
  std::string dir = t.p.dos.current();
  return dir.back() == '\\' ? dir : dir + "\\";
}

// Whether the directory part of a name can be made current (it is made current again).
FileStatus check_directory(Tester& t, std::string_view name) {
  std::string dir = dir_part(name);
  if (dir.empty()) return FileStatus::success();
  std::string here = t.p.dos.current();
  FileStatus s = t.p.dos.change_dir(dir);
  t.p.dos.change_dir(here);
  return s;
}
}  // namespace

void EXP_SELECT(Tester& t) {
  form::Window w(t.p.con, {12, 21, 6, 42});
  w.text(2, 13, "Export results as:");
  STATUS(t, "filename");
  form::Entry name(t.p.con, {w.row(3), w.col(7), name_width, name_max}, preset(t));
  form::Entry answer(t.p.con, {w.row(4), w.col(39), 1, 1, form::EntryKind::text, attr::pulldown,
                               true, false, true});
  auto message = [&](std::string_view text) { w.text(4, 4, centred(text, message_width)); };
  name.draw();
  while (true) {
    form::EntryResult r = name.accept();
    if (r.key == key::Esc) {
      STATUS(t, "pull_down");
      return;
    }
    name.set(with_extension(name.value(), "PRN"));
    name.draw();
    message("");
    if (!has_base_name(name.value())) break;
    if (FileStatus d = check_directory(t, name.value()); !d.ok()) {
      message(d.text);
      t.p.con.beep();
      continue;
    }
    if (OPENFAIL(t.p.dos, name.value()) == 0) {
      answer.set("");
      message("File name exists! Overwrite? (Y/N)");
      answer.accept();
      if (answer.value() != "Y") {
        message("");
        name.set(preset(t));
        name.draw();
        CLRKEYS(t);
        continue;
      }
    }
    FileStatus e = EXPORT(t, name.value());
    if (!e.ok()) {
      message(e.text);
      t.p.con.beep();
      continue;
    }
    CLRKEYS(t);
    break;
  }
  STATUS(t, "pull_down");
}

}  // namespace kr::app
