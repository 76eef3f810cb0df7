#include "results/retrieve.h"

#include <vector>

#include "config/load_file.h"
#include "config/save_check.h"
#include "core/config_summary.h"
#include "core/kept_files.h"
#include "core/status.h"
#include "core/text_utils.h"
#include "core/updconfig.h"
#include "platform/files/staged_files.h"
#include "results/save_as.h"
#include "results/set_names.h"
#include "results/set_window.h"

namespace kr::app {

namespace {
const SetWindowSpec retrieve_window{{12, 3, 7, 42}, "Name of file to retrieve:", 10, 7, 30};

// What a save wrote opens as a results file and a configuration, and the configuration's
// load file is one the program may delete and create in its own directory.
FileStatus check_staged(const std::string& results_stage, const std::string& config_stage,
                        const RecordFormat& config_format) {
  RecordFile results(results_stage, sno_format());
  if (!results.open() && !(results.error() == err::rebuild_keys && results.rebuild_keys()))
    return results.status();
  RecordFile config(config_stage, config_format);
  if (!config.open() || !config.get(1)) return config.status();
  const std::string load(decode_snc(config).FS_NAME.clipped());
  if (load != "none" && !is_load_file_name(load))
    return {err::bad_record_file, "Bad load file name in set"};
  return FileStatus::success();
}

// A results set is installed whole or not at all: every file is copied beside the working
// file it replaces and checked first, and only then are they put in place together.
FileStatus install_set(Tester& t, const std::string& f) {
  struct File {
    std::string from;  // DOS name of the set's file
    std::string work;  // host name of the working file it replaces
  };
  std::vector<File> files = {
      {f, t.results.data_path()},
      {companion(f, "k01"), t.results.key_path()},
      {companion(f, "hdr"), t.config.data_path()},
  };
  if (OPENFAIL(t.p.dos, companion(f, "mem")) == 0)
    files.push_back({companion(f, "mem"), t.config.memo_path()});
  files::StagedFiles set(working_file(t, staging_journal));
  for (const File& file : files) {
    const Resolved from = t.p.dos.resolve(file.from, PathUse::existing);
    if (!from.status.ok()) return from.status;
    if (const FileStatus s = set.copy(from.host, file.work); !s.ok()) return s;
  }
  if (const FileStatus s = check_staged(set.staged_for(files[0].work),
                                        set.staged_for(files[2].work), t.config.format());
      !s.ok())
    return s;
  return set.commit();
}

// The summary as Retrieve writes it differs from the panel's in three places: a Read Only
// To location shows "NUL:", the Vary Frequency row looks at the frequency too, and
// "Continuous " has a trailing blank.
void show_retrieved(Tester& t) {
  SHOW_CONFIG(t);
  const SncRecord& c = t.SNC;
  Screen& s = t.p.screen();
  if (c.READ_WRITE != 1) s.put_beneath(8, 46, pad("NUL:", 30));
  if (c.INTERVALS == 0) s.put_beneath(12, 66, "Continuous ");
  s.put_beneath(13, 56, c.INTERVALS != 0 && c.RANDOMIZE != 0 ? "Variable      " : "Non-Variable  ");
}
}  // namespace

void LOAD_SELECT(Tester& t) {
  if (results_unsaved(t)) {
    const int answer = SAVE_CHECK(t);
    if (answer == -1) {
      STATUS(t, "main");
      return;
    }
    if (answer == 1) SAVE_SELECT(t);
    if (answer == 0) UPDCONFIG(t, "config_menu2");
    UPDCONFIG(t, "config_menu");
  }
  {
    SetWindow w(t, retrieve_window);
    t.results.close();
    t.config.close();
    while (true) {
      if (w.enter() == SetWindow::Entered::escape) {
        STATUS(t, "pull_down");
        return;
      }
      const std::string f = w.name();
      if (!has_base_name(f)) break;  // empty, the preset, or just ".KRD"
      w.message("");
      const FileStatus s = install_set(t, f);
      if (s.ok()) break;
      w.message(s.text);
      t.p.con.beep();
    }
  }
  show_retrieved(t);
  STATUS(t, "main");
}

}  // namespace kr::app
