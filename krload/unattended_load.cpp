#include "krload/unattended_load.h"

#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "core/config_summary.h"
#include "core/program_lock.h"
#include "core/program_platform.h"
#include "core/program_version.h"
#include "krload/count_view.h"
#include "krload/krload_cleanup.h"
#include "krload/krload_variant.h"
#include "platform/system/kept_end.h"
#include "platform/terminal/quiet_terminal.h"
#include "run/command_setup.h"
#include "run/do_it.h"

namespace kr::app::krload {

namespace {
constexpr int completed = 0, refused = 2;  // 1, a copy failed, is the view's (CountView::status)
}  // namespace

int run_load_unattended(Tester& t, const LoadCommand& c,
                        const std::function<void(int64_t ms, const CountView& view)>& time_limit) {
  hold_lock(t);
  // What a killed krload left here goes first, as at the screen's start.
  clear_last_run(t);
  // The load file the setup makes goes on every way out, as Exit removes it.
  ExitGuard load_file = guard_load_file(t);
  CURRENT_CONF(t, 0);
  SHOW_CONFIG(t);
  if (c.stall_s) t.stall_seconds = *c.stall_s;
  if (store_setup(t, c.setup) != SetupStored::yes) return refused;
  if (!prepare_krload_run(t)) return refused;
  std::optional<CountView> view;
  view.emplace(t, c.verbose, [&] {
    if (c.for_ms && time_limit) time_limit(*c.for_ms, *view);
  });
  DO_IT(t, *view);
  return view->status();
}

int krload_command(const std::vector<std::string>& args) {
  const LoadCommand c = load_command(args);
  if (!c.error.empty()) {
    std::fprintf(stderr, "krload: %s\n%s", c.error.c_str(),
                 c.form_error ? "Try 'krload --help'.\n" : "");
    return refused;
  }
  if (c.help) {
    std::fputs(load_usage().c_str(), stdout);
    return completed;
  }
  if (c.version) {
    std::fputs(version_text(load_version).c_str(), stdout);
    return completed;
  }
  // A copy that a file server holds in the kernel must not hold the program's end.
  keep_end_apart();
  const DriveSetting drives = drives_from_env(std::getenv("KORVALEN_DRIVES"));
  if (!drives.error.empty()) {
    std::fprintf(stderr, "krload: %s\n", drives.error.c_str());
    return refused;
  }
  ProgramPlatform<QuietTerminal> p(drives.drives, "krload");
  Tester state(p.platform(), std::filesystem::current_path().string(), krload_variant());
  // The time limit ends the program the way a signal does, but it is the run's planned
  // end: the copies give its status, not the hang-up the limit arrives as.
  const CountView* counted = nullptr;
  p.exits.set_terminator([&counted](int status) {
    if (QuietTerminal::stop_signal() == SIGALRM && counted) status = counted->status();
    QuietTerminal::end(status);
  });
  const int status = run_load_unattended(state, c, [&](int64_t ms, const CountView& view) {
    counted = &view;
    p.term.set_time_limit(ms);
  });
  counted = nullptr;  // the run returned its status itself
  p.exits.quit(status);
}

}  // namespace kr::app::krload
