#include <cstdio>

#include "config/updconfig.h"
#include "results/file_menu.h"
#include "results/save_check.h"
#include "results/set_names.h"
#include "results/set_window.h"
#include "run/load_file.h"
#include "shell/config_summary.h"
#include "shell/status.h"
#include "shell/text_utils.h"

namespace kr::app {

namespace {
struct Staged {
  std::string from;  // DOS name of the set's file
  std::string host;  // staging copy beside the working files
  std::string work;  // the working file it replaces
};

// A results set is installed whole or not at all: every file is copied beside the working
// files and checked first, and only then moved over them.
FileStatus install_set(Tester& t, const std::string& f) {
  const std::string r_stage = working_file(t, "krretr_r.dat"), c_stage = working_file(t, "krretr_c.dat");
  std::vector<Staged> files = {
      {f, r_stage, t.results.data_path()},
      {companion(f, "k01"), working_file(t, "krretr_r.k01"), t.results.key_path()},
      {companion(f, "hdr"), c_stage, t.config.data_path()},
  };
  if (OPENFAIL(t.p.dos, companion(f, "mem")) == 0)
    files.push_back({companion(f, "mem"), working_file(t, "krretr_c.mem"), t.config.memo_path()});
  auto discard = [&] {
    for (const Staged& s : files) std::remove(s.host.c_str());
  };
  for (const Staged& s : files) {
    FileStatus copied = t.p.dos.copy_file(s.from, t.p.dos.to_dos(s.host));
    if (!copied.ok()) {
      discard();
      return copied;
    }
  }
  {
    RecordFile results(r_stage, sno_format());
    if (!results.open() && !(results.error() == err::rebuild_keys && results.rebuild_keys())) {
      FileStatus bad = results.status();
      results.close();
      discard();
      return bad;
    }
    RecordFile config(c_stage, snc_format());
    if (!config.open() || !config.get(1)) {
      FileStatus bad = config.status();
      config.close();
      discard();
      return bad;
    }
    std::string load = std::string(decode_snc(config).FS_NAME.clipped());
    if (load != "none" && !is_load_file_name(load)) {
      discard();
      return {err::bad_record_file, "Not a results set of Korvalen"};
    }
  }
  for (const Staged& s : files) std::rename(s.host.c_str(), s.work.c_str());
  return FileStatus::success();
}

// Retrieve shows the Read Only To location and the frequency's variation its own way.
void show_retrieved(Tester& t) {
  SHOW_CONFIG(t);
  const SncRecord& c = t.SNC;
  Screen& s = t.p.screen();
  if (c.READ_WRITE != 1) s.put_chars(8, 46, pad("NUL:", 30));
  s.put_chars(13, 56, c.INTERVALS != 0 && c.RANDOMIZE != 0 ? "Variable      " : "Non-Variable  ");
}
}  // namespace

void LOAD_SELECT(Tester& t) {
  if (results_unsaved(t)) {
    int answer = SAVE_CHECK(t);
    if (answer == -1) {
      STATUS(t, "main");
      return;
    }
    if (answer == 1) SAVE_SELECT(t);
    if (answer == 0) UPDCONFIG(t, "config_menu2", "clr_comment");
    UPDCONFIG(t, "config_menu");
  }
  {
    SetWindow w(t, {12, 3, 7, 42}, "Name of file to retrieve:", 10, 30);
    t.results.close();
    t.config.close();
    while (true) {
      if (w.enter() == SetWindow::Entered::escape) {
        STATUS(t, "pull_down");
        return;
      }
      std::string f = w.name();
      if (f.empty() || !has_base_name(f)) break;
      w.message("");
      FileStatus s = install_set(t, f);
      if (s.ok()) break;
      w.message(s.text);
      t.p.con.beep();
    }
  }
  show_retrieved(t);
  STATUS(t, "main");
}

}  // namespace kr::app
