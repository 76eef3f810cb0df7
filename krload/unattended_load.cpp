#include "krload/unattended_load.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "core/config_summary.h"
#include "core/program_lock.h"
#include "core/program_platform.h"
#include "krload/count_view.h"
#include "krload/krload_cleanup.h"
#include "krload/krload_variant.h"
#include "platform/system/kept_end.h"
#include "platform/terminal/quiet_terminal.h"
#include "run/command_setup.h"
#include "run/do_it.h"

namespace kr::app::krload {

namespace {
constexpr int completed = 0, error = 1, refused = 2;
}  // namespace

int run_load_unattended(Tester& t, const LoadCommand& c,
                        const std::function<void(int64_t ms)>& time_limit) {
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
  CountView view(t, c.verbose, [&] {
    if (c.for_ms && time_limit) time_limit(*c.for_ms);
  });
  DO_IT(t, view);
  return view.failed_copies() > 0 ? error : completed;
}

int krload_command(const std::vector<std::string>& args) {
  const LoadCommand c = load_command(args);
  if (!c.error.empty()) {
    std::fprintf(stderr, "krload: %s\nTry 'krload --help'.\n", c.error.c_str());
    return refused;
  }
  if (c.help) {
    std::fputs(load_usage().c_str(), stdout);
    return completed;
  }
  if (c.version) {
    std::printf("%s\n", load_version);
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
  const int status = run_load_unattended(state, c, [&p](int64_t ms) { p.term.set_time_limit(ms); });
  p.exits.quit(status);
}

}  // namespace kr::app::krload
