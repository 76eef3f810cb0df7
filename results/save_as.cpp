#include "results/save_as.h"
#include "config/save_check.h"
#include "core/config_summary.h"
#include "core/status.h"
#include "core/text_utils.h"
#include "core/updconfig.h"
#include "platform/files/staged_files.h"
#include "platform/form/form.h"
#include "platform/system/exit_list.h"
#include "results/set_names.h"
#include "results/set_window.h"

namespace kr::app {

namespace {
const SetWindowSpec save_window{
    {11, 21, 7, 42, attr::error_box}, "Save current results as:", 10, 4, 35};

// Copies the working set to the set named f: its four files are written beside their names
// and put in place together, so a save that fails (a full disk) leaves no part of a set and
// an older set of that name as it was. The status word says "saved" only once the set is
// in place, and goes back to what it was otherwise.
FileStatus save(Tester& t, const std::string& f) {
  const Resolved data = t.p.dos.resolve(f, PathUse::create);
  if (!data.status.ok()) return data.status;
  const Resolved hdr = t.p.dos.resolve(companion(f, "hdr"), PathUse::create);
  if (!hdr.status.ok()) return hdr.status;
  files::StagedFiles set;
  // Whatever way the program ends meanwhile, what is staged goes with it.
  ExitGuard staged(t.p.exits(), "save_as", [&set] { set.discard(); });
  if (!t.results.copy_to(data.host, set)) return t.results.status();
  if (!read_config(t)) return t.config.status();
  const std::string old_status(t.SNC.RESULTS_NAME.clipped()), old_name(t.SNC.SAVED_AS.clipped());
  UPDCONFIG(t, "save_select", "saved", saved_as_name(f));
  t.config.close();
  FileStatus s = t.config.copy_to(hdr.host, set) ? set.commit() : t.config.status();
  if (!s.ok()) UPDCONFIG(t, "save_select", old_status, old_name);
  return s;
}
}  // namespace

FileStatus set_name_status(Tester& t, std::string_view name) {
  const std::string f = with_extension(clip(name), "KRD");
  if (!has_base_name(f)) return {err::file_not_found, "No name to save under"};
  if (!set_names_fit(f)) return {err::path_too_long, "Name too long"};
  for (const std::string& each : {f, std::string(companion(f, "hdr"))}) {
    const Resolved r = t.p.dos.resolve(each, PathUse::create);
    if (!r.status.ok()) return r.status;
  }
  return FileStatus::success();
}

FileStatus save_set(Tester& t, std::string_view name) {
  if (const FileStatus s = set_name_status(t, name); !s.ok()) return s;
  if (!t.results.flush()) return t.results.status();
  t.results.close();
  const FileStatus s = save(t, with_extension(clip(name), "KRD"));
  t.config.close();
  return s;
}

void SAVE_SELECT(Tester& t) {
  // A copy of results that are not all on disk would hold fewer samples than the run took;
  // they stay in memory instead, where a later flush can still write them.
  if (!t.results.flush()) {
    t.p.con.stop_box("Cannot write korvalen - Error: " + t.results.error_text());
    STATUS(t, "pull_down");
    return;
  }
  SetWindow w(t, save_window);
  t.results.close();
  while (w.enter() == SetWindow::Entered::name) {
    const std::string f = w.name();
    if (!has_base_name(f)) break;  // empty, or nothing in front of the dot
    if (!set_names_fit(f)) {
      w.message("Name too long");  // a cut name would lose the extension
      t.p.con.beep();
      continue;
    }
    if (OPENFAIL(t.p.dos, f) == 0 && !w.confirm_overwrite()) continue;
    w.message("");
    const FileStatus s = save(t, f);
    if (s.ok()) {
      CLRKEYS(t);
      break;
    }
    w.message(s.text);
    t.p.con.beep();
  }
  STATUS(t, "pull_down");
}

}  // namespace kr::app
