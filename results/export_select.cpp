#include "core/status.h"
#include "core/text_utils.h"
#include "core/updconfig.h"
#include "platform/dos/kept_dir.h"
#include "platform/form/form.h"
#include "platform/text/fixed_string.h"
#include "results/export.h"
#include "results/set_names.h"

namespace kr::app {

namespace {
// 30 characters are shown; a path may be longer than DOS allowed, so more are held.
constexpr int name_width = 30, name_max = 200, message_width = 35;

std::string preset(Tester& t) {
  std::string dir = t.p.dos.current();
  return dir.back() == '\\' ? dir : dir + "\\";  // a root already ends in "\"
}

// Whether the directory part of a name can be made current (the current one is made
// current again).
FileStatus check_directory(Tester& t, std::string_view name) {
  const std::string dir = dir_part(name);
  if (dir.empty()) return FileStatus::success();
  const KeptDir here;
  return t.p.dos.change_dir(dir);
}

// Enter (or Tab) ends the one field; Up and Down leave it where it is.
bool accept_name(form::Entry& name) {
  while (true) {
    const form::EntryResult r = name.accept();
    if (r.key == key::Esc) return false;
    if (r.completed) return true;
  }
}
}  // namespace

void EXP_SELECT(Tester& t) {
  form::Window w(t.p.con, {12, 21, 6, 42});
  w.text(2, 13, "Export results as:");
  STATUS(t, "filename");
  form::Entry name(t.p.con,
                   {.row = w.row(3), .col = w.col(7), .width = name_width, .max_len = name_max},
                   preset(t));
  form::Entry answer(
      t.p.con,
      {.row = w.row(4), .col = w.col(39), .width = 1, .upper = true, .complete_when_full = true});
  auto message = [&](std::string_view text) {
    w.text(4, 4, pad(centred(text, message_width), message_width));
  };
  name.draw();
  while (true) {
    if (!accept_name(name)) {
      STATUS(t, "pull_down");
      return;
    }
    name.set(with_extension(name.value(), "PRN"));
    name.draw();
    message("");
    if (!has_base_name(name.value())) break;
    if (const FileStatus d = check_directory(t, name.value()); !d.ok()) {
      message(d.text);
      t.p.con.beep();
      continue;
    }
    if (OPENFAIL(t.p.dos, name.value()) == 0) {
      answer.set("");
      message("File name exists! Overwrite? (Y/N)");
      answer.draw();
      answer.accept();
      if (answer.value() != "Y") {
        message("");
        name.set(preset(t));
        name.draw();
        CLRKEYS(t);
        continue;
      }
    }
    const FileStatus e = EXPORT(t, name.value());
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
