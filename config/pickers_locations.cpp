// The From and To pickers: a drive and directory, checked by making it current for a
// moment, stored always ending in "\".
#include <string>

#include "config/picker_kit.h"
#include "config/setup_menu.h"
#include "core/status.h"
#include "core/updconfig.h"
#include "platform/dos/kept_dir.h"

namespace kr::app {

namespace {

struct LocationWindow {
  const char* title;
  int title_col;
  const char* no_drive;  // the message for a location without a drive letter
  UpdateWord update;     // how the location is stored
  ScreenWord echo;       // and shown
};

constexpr int location_width = 30;

// What making a location current for a moment says of it; the one current before is made
// current again.
FileStatus try_location(Tester& t, const std::string& location) {
  const KeptDir here;
  return t.p.dos.change_dir(location);
}

void select_location(Tester& t, const LocationWindow& lw, std::string_view start) {
  form::Window w(t.p.con, setup::popup(16, 18, 6, 45));
  w.text(2, lw.title_col, lw.title);
  STATUS(t, "select_drv");
  auto message = [&](std::string_view text) { w.text(4, 8, pad(text, location_width)); };
  std::vector<form::Entry> fields;
  fields.emplace_back(t.p.con, setup::text_entry(w.row(3), w.col(8), location_width), start);
  std::string location;
  const bool done = setup::edit_fields(t, fields, [&](int, const std::string& text) {
    location = std::string(clip(text));
    if (location.empty() || location.back() != '\\') {
      // The "\" must fit into the stored location.
      if (location.size() >= location_width) return false;
      location += '\\';
    }
    if (location.size() < 2 || location[1] != ':') {
      message(lw.no_drive);
      return false;
    }
    // Only a missing directory or a drive letter that maps nowhere is refused: a location
    // this user may not enter now can still be right for the run.
    const FileStatus st = try_location(t, location);
    if (st.code == err::path_not_found) {
      message("     Path does not exist!");
      return false;
    }
    if (st.code == err::invalid_drive) {
      message(centred(st.text, location_width));
      return false;
    }
    return true;
  });
  if (done) {
    UPDCONFIG(t, lw.update, location);
    WRITESCREEN(t, lw.echo);
  }
  STATUS(t, "pull_down");
}

}  // namespace

void SELECT_DRV_A(Tester& t) {
  select_location(t,
                  {"Drive and Subdirectory to Transfer From:", 3, "       No drive specified",
                   "select_drv_a", "select_drv_a"},
                  t.SNC.A_DRVPATH.clipped());
}

void SELECT_DRV_B(Tester& t) {
  // In Read Only mode the To location is "NUL", which is no place to start editing from.
  const std::string_view start = t.g.cur_read_write == 1 ? t.SNC.B_DRVPATH.clipped() : "";
  select_location(t,
                  {"Drive and Subdirectory to Transfer To:", 4, "      No drive specified!",
                   "select_drv_b", "select_drv_b"},
                  start);
}

}  // namespace kr::app
