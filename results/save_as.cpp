#include "results/save_as.h"

#include <sys/stat.h>

#include <array>

#include "config/save_check.h"
#include "core/config_summary.h"
#include "core/kept_files.h"
#include "core/results_record.h"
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

const FileStatus a_link{err::access_denied, "A file of that name is a link"};
const FileStatus not_a_set{err::access_denied, "A file of that name is not a set"};

// What stands under the four names of the set named f (data, key, configuration, memo).
struct SetFiles {
  FileStatus status;  // a name that cannot be resolved, or is a link
  std::array<std::string, 4> host;
  std::array<bool, 4> exists{};
  bool any() const { return exists[0] || exists[1] || exists[2] || exists[3]; }
};

SetFiles set_files(Tester& t, const std::string& f) {
  SetFiles s;
  const std::array<std::string, 4> names = {f, companion(f, "k01"), companion(f, "hdr"),
                                            companion(f, "mem")};
  for (size_t i = 0; i < names.size(); ++i) {
    const Resolved r = t.p.dos.resolve(names[i], PathUse::create);
    if (!r.status.ok()) {
      s.status = r.status;
      return s;
    }
    s.host[i] = r.host;
    struct stat st {};
    s.exists[i] = ::lstat(r.host.c_str(), &st) == 0;
    // A link would put the set wherever it points, outside the directory too.
    if (s.exists[i] && S_ISLNK(st.st_mode)) {
      s.status = a_link;
      return s;
    }
  }
  return s;
}

// Whether what stands there is a whole set this program saved: its results file and its
// configuration open as theirs (a key file or memo beside them belongs to them).
bool whole_set_of_ours(Tester& t, const SetFiles& s) {
  if (!s.exists[0] || !s.exists[2]) return false;
  RecordFile results(s.host[0], sno_format());
  if (!results.open() && results.error() != err::rebuild_keys) return false;
  RecordFile config(s.host[2], t.config.format());
  return config.open() && config.get(1);
}

// The saved set's configuration says it is saved, under its name; the working one says so
// only once the set is in place.
FileStatus mark_saved(const std::string& staged_hdr, const RecordFormat& format,
                      const std::string& name) {
  RecordFile hdr(staged_hdr, format);
  if (!hdr.open() || !hdr.get(1)) return hdr.status();
  SncRecord c = decode_snc(hdr);
  c.RESULTS_NAME = "saved";
  c.SAVED_AS = name;
  encode(c, hdr);
  if (!hdr.put()) return hdr.status();
  hdr.close();
  return hdr.status();
}

// Copies the working set to the set named f: its four files are written beside their names
// and put in place together, so a save that fails (a full disk, a name that cannot be
// replaced) leaves no part of a set and an older set of that name whole. The status word
// says "saved" only once the set is in place; a kill before that leaves the working
// results unsaved, and the next start takes back what the save left.
FileStatus save(Tester& t, const std::string& f) {
  files::StagedFiles set(working_file(t, staging_journal));
  // Whatever way the program ends meanwhile, what is staged goes with it.
  ExitGuard staged(t.p.exits(), "save_as", [&set] { set.discard(); });
  if (const FileStatus s = stage_set(t, f, set); !s.ok()) return s;
  if (const FileStatus s = set.commit(); !s.ok()) return s;
  UPDCONFIG(t, "save_select", "saved", saved_as_name(f));
  return FileStatus::success();
}
}  // namespace

FileStatus stage_set(Tester& t, const std::string& f, files::StagedFiles& set) {
  const SetFiles names = set_files(t, f);
  if (!names.status.ok()) return names.status;
  const std::string& data = names.host[0];
  const std::string& hdr = names.host[2];
  if (!t.results.copy_to(data, set)) return t.results.status();
  if (!read_config(t)) return t.config.status();
  t.config.close();
  if (!t.config.copy_to(hdr, set)) return t.config.status();
  const std::string staged_hdr = set.staged_for(hdr);
  if (staged_hdr.empty()) return FileStatus::success();  // the working file itself
  return mark_saved(staged_hdr, t.config.format(), saved_as_name(f));
}

FileStatus set_name_status(Tester& t, std::string_view name) {
  const std::string f = with_extension(clip(name), "KRD");
  if (!has_base_name(f)) return {err::file_not_found, "No name to save under"};
  if (!set_names_fit(f)) return {err::path_too_long, "Name too long"};
  const SetFiles s = set_files(t, f);
  if (!s.status.ok()) return s.status;
  // Nobody is there to be asked: only a set this program saved is replaced.
  if (s.any() && !whole_set_of_ours(t, s)) return not_a_set;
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
    // Any of the four names taken is a file the save would replace: the user is asked.
    const SetFiles names = set_files(t, f);
    if (names.status.ok() && names.any() && !w.confirm_overwrite()) continue;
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
