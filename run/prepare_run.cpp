#include "run/prepare_run.h"

#include <algorithm>
#include <string>

#include "config/load_file.h"
#include "config/locations.h"
#include "config/rules.h"
#include "config/save_check.h"
#include "core/status.h"
#include "core/variant.h"
#include "platform/form/form.h"

namespace kr::app {

namespace {

// Whether a location's file system has no more room than the load file (free space that
// cannot be measured counts as none).
uint8_t too_full(Tester& t, std::string_view location, int64_t size) {
  uint64_t free = t.p.dos.free_space_of(clip(location)).value_or(0);
  return free <= static_cast<uint64_t>(std::max<int64_t>(size, 0)) ? 1 : 0;
}

// Whether a stored location's drive letter still maps somewhere; the map may have changed
// since the location was set. A drive that is not there has no free space to measure,
// which would be taken for a full disk.
bool drive_mapped(Tester& t, std::string_view location) {
  const Resolved r = t.p.dos.resolve(clip(location), PathUse::directory);
  if (r.status.code != err::invalid_drive) return true;
  t.p.con.stop_box(r.status.text);
  return false;
}

// Copies the load file to the From location unless it is the current directory; false
// when the run cannot go on. copied tells whether there is now a copy to take back.
bool copy_to_from(Tester& t, bool& copied) {
  copied = false;
  if (same_location(t.p.dos, t.p.dos.current(), t.SNC.A_DRVPATH.view())) return true;
  if (t.variant.checks_free_space) {
    t.g.from_short = too_full(t, t.SNC.A_DRVPATH.view(), t.SNC.FS_SIZE);
    if (CONF_RULES(t) == 110) {
      ERR_SCR(t, 110);
      return false;
    }
  }
  // A load file refused for lack of room is not there to copy; the rule check after this
  // says why (code 90) instead of a stop box about a missing file.
  if (t.g.work_short != 0) return true;
  const std::string target =
      std::string(t.SNC.A_DRVPATH.clipped()) + std::string(t.SNC.FS_NAME.clipped());
  const FileStatus s = t.p.dos.copy_file(t.g.work_file_name.clipped(), target);
  if (!s.ok()) {
    // What the copy wrote before its writes failed goes: a full share stays full otherwise.
    if (s.code == err::disk_full || s.code == err::write_fault) t.p.dos.delete_file(target);
    t.p.con.stop_box(s.text + " at " + std::string(t.SNC.A_DRVPATH.clipped()));
    return false;
  }
  copied = true;
  return true;
}

}  // namespace

bool prepare_run(Tester& t) {
  t.g.to_short = t.g.from_short = t.g.graph_mode = 0;
  // A run nobody watches replaces the working results, as an answer of N would: there is
  // nobody to ask, and its samples go to its own output too.
  if (results_unsaved(t) && t.p.con.attended()) {
    int answer = SAVE_CHECK(t);
    if (answer == -1) return false;
    if (answer == 1) save_results(t);
  }
  STATUS(t, t.variant.verify_prompt);
  CHECKPATH(t, t.SNC.A_DRVPATH.view(), "from");
  if (!rules_pass(t) || !drive_mapped(t, t.SNC.A_DRVPATH.view())) return false;
  if (t.SNC.READ_WRITE != 0) {
    CHECKPATH(t, t.SNC.B_DRVPATH.view(), "to");
    if (!rules_pass(t) || !drive_mapped(t, t.SNC.B_DRVPATH.view())) return false;
  }
  EXIST_LOC(t);
  t.g.to_short = t.g.from_short = 0;
  t.g.work_file_name = t.SNC.FS_NAME.clipped();
  bool copied = false;
  if (!copy_to_from(t, copied)) return false;
  if (t.variant.checks_free_space && !(t.SNC.B_DRVPATH == "NUL"))
    t.g.to_short = too_full(t, t.SNC.B_DRVPATH.view(), t.SNC.FS_SIZE);
  form::hide_cursor(t.p.con);
  if (rules_pass(t)) return true;
  // A refused run leaves nothing of its own at the From location.
  if (copied) take_back_load_copy(t);
  return false;
}

int setup_refusal(Tester& t, int64_t new_size) {
  const Globals kept = t.g;
  int code = 0;
  auto check = [&] { return (code = CONF_RULES(t)) != 0; };
  t.g.to_short = t.g.from_short = t.g.graph_mode = 0;
  CHECKPATH(t, t.SNC.A_DRVPATH.view(), "from");
  if (!check() && t.SNC.READ_WRITE != 0) CHECKPATH(t, t.SNC.B_DRVPATH.view(), "to");
  if (code == 0 && !check() && t.variant.checks_free_space) {
    const int64_t size = new_size >= 0 ? new_size : t.SNC.FS_SIZE;
    if (new_size >= 0)
      t.g.work_short = work_space_short(t.p.dos.free_space_of(t.p.dos.current()), size) ? 1 : 0;
    if (!same_location(t.p.dos, t.p.dos.current(), t.SNC.A_DRVPATH.view()))
      t.g.from_short = too_full(t, t.SNC.A_DRVPATH.view(), size);
    if (!(t.SNC.B_DRVPATH == "NUL")) t.g.to_short = too_full(t, t.SNC.B_DRVPATH.view(), size);
    check();
  }
  t.g = kept;
  return code;
}

void take_back_load_copy(Tester& t) {
  if (same_location(t.p.dos, t.p.dos.current(), t.SNC.A_DRVPATH.view())) return;
  t.p.dos.delete_file(std::string(t.SNC.A_DRVPATH.clipped()) +
                      std::string(t.SNC.FS_NAME.clipped()));
}

}  // namespace kr::app
