// krprog: the interactive tester; with arguments, --run without a screen (or --help).
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/program_platform.h"
#include "krprog/krprog.h"
#include "krprog/unattended_run.h"
#include "platform/terminal/ncurses_terminal.h"
#include "programs/main_guard.h"

namespace {

int run_krprog() {
  using namespace kr;
  const DriveSetting drives = drives_from_env(std::getenv("KORVALEN_DRIVES"));
  if (!drives.error.empty()) throw std::runtime_error(drives.error);
  app::ProgramPlatform<NcursesTerminal> p(drives.drives);
  app::Tester tester(p.platform(), std::filesystem::current_path().string());
  // A malformed KORVALEN_PORTS is reported by the print that would use it.
  tester.ports = print::ports_from_env(std::getenv("KORVALEN_PORTS"));
  // Records held in memory are written on every way out.
  p.exits.add("results", [&] { tester.results.flush(); });
  app::run_tester(tester);
  p.exits.quit(0);
}

}  // namespace

int main(int argc, char** argv) {
  return kr::programs::guarded_main("krprog", [&] {
    if (argc > 1) return kr::app::krprog_command(std::vector<std::string>(argv + 1, argv + argc));
    return run_krprog();
  });
}
