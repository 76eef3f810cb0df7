/*
 * Runs the stored setup without a screen and turns the outcome into an exit status. krprog_command
 * answers errors, --help and --version first, then builds the platform and the tester and hands
 * them to run_unattended. That opens the results file, stores the changed setup, prepares the run
 * and lets DO_IT feed a LineView that writes the samples as lines. The status then goes through
 * the platform's exits, so the clean-up registered there takes place.
 */
#include "krprog/unattended_run.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "core/config_summary.h"
#include "core/program_platform.h"
#include "core/program_version.h"
#include "krprog/krprog.h"
#include "platform/clock/calendar.h"
#include "platform/files/whole_io.h"
#include "platform/system/kept_end.h"
#include "platform/terminal/quiet_terminal.h"
#include "results/save_as.h"
#include "run/command_setup.h"
#include "run/do_it.h"
#include "run/prepare_run.h"

namespace kr::app {

namespace {

// Writes straight to the file descriptor, so no stdio buffer holds lines back, and passes the
// outcome of the write on to the view.
class StdoutLines final : public LineOut {
 public:
  bool write(std::string_view text) override {
    return files::write_all(STDOUT_FILENO, text.data(), text.size());
  }
};

}  // namespace

int run_unattended(Tester& t, const TesterCommand& c, LineOut& out,
                   const LineView::Progress& progress) {
  G_OPENFILES(t);
  CURRENT_CONF(t, 0);
  SHOW_CONFIG(t);
  // The name is checked before any copying, so a name that cannot be used is refused at once and
  // not after a long run.
  if (c.save) {
    if (const FileStatus s = set_name_status(t, *c.save); !s.ok()) {
      t.p.con.tell("--save " + *c.save + ": " + s.text);
      return run_status::refused;
    }
  }
  if (c.stall_s) t.stall_seconds = *c.stall_s;
  if (store_setup(t, c.setup) != SetupStored::yes) return run_status::refused;
  if (!prepare_run(t)) return run_status::refused;
  // Read after prepare_run has passed; a start time of 0 means there is no start to wait for.
  if (t.g.start_time != 0 && progress)
    progress("waiting for the start at " + format_time(t.g.start_time) + " on " +
             format_date(t.g.start_date));
  LineView view(t, c.json ? LineFormat::json : LineFormat::csv, out, progress);
  DO_IT(t, view);
  if (c.save) {
    if (const FileStatus s = save_set(t, *c.save); !s.ok()) {
      t.p.con.tell("--save " + *c.save + ": " + s.text + " (the samples stay in korvalen.dat)");
      return run_status::error;
    }
  }
  // A failed copy outranks the threshold: a run with one failed sample and a fired threshold ends
  // with 1, not 3.
  if (view.failed_samples() > 0) return run_status::error;
  return t.local.notified ? run_status::threshold : run_status::completed;
}

int krprog_command(const std::vector<std::string>& args) {
  const TesterCommand c = tester_command(args);
  if (!c.error.empty()) {
    std::fprintf(stderr, "krprog: %s\n%s", c.error.c_str(),
                 c.form_error ? "Try 'krprog --help'.\n" : "");
    return run_status::refused;
  }
  if (c.help) {
    std::fputs(tester_usage().c_str(), stdout);
    return 0;
  }
  if (c.version) {
    std::fputs(version_text(tester_version).c_str(), stdout);
    return 0;
  }
  // A copy that a file server holds in the kernel must not hold the program's end.
  keep_end_apart();
  const DriveSetting drives = drives_from_env(std::getenv("KORVALEN_DRIVES"));
  if (!drives.error.empty()) {
    std::fprintf(stderr, "krprog: %s\n", drives.error.c_str());
    return run_status::refused;
  }
  ProgramPlatform<QuietTerminal> p(drives.drives, "krprog");
  // The exit action below refers to this object, so it has to be alive until quit has run.
  Tester tester(p.platform(), std::filesystem::current_path().string());
  // Records held in memory are written on every way out.
  p.exits.add("results", [&] { tester.results.flush(); });
  StdoutLines out;
  const int status =
      run_unattended(tester, c, out, [&p](std::string_view line) { p.term.progress(line); });
  p.exits.quit(status);
}

}  // namespace kr::app
