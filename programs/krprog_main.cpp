// krprog: the interactive tester; with arguments, --run without a screen (or --help).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "krprog/krprog.h"
#include "krprog/unattended_run.h"
#include "platform/clock/clock.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "platform/system/exit_list.h"
#include "platform/system/system.h"
#include "platform/terminal/ncurses_terminal.h"

namespace {

int run_krprog() {
  using namespace kr;
  const DriveSetting drives = drives_from_env(std::getenv("KORVALEN_DRIVES"));
  if (!drives.error.empty()) throw std::runtime_error(drives.error);
  NcursesTerminal term;
  SystemClock clock;
  ExitList exits;
  exits.add("terminal", [&] { term.shutdown(); });
  Console con(term, clock, exits);
  Dos dos(drives.drives);
  SystemMemory mem;
  SystemRandom rng;
  app::Tester tester(app::Platform{con, dos, mem, rng}, std::filesystem::current_path().string());
  // A malformed KORVALEN_PORTS is reported by the print that would use it.
  tester.ports = print::ports_from_env(std::getenv("KORVALEN_PORTS"));
  // Records held in memory are written on every way out.
  exits.add("results", [&] { tester.results.flush(); });
  app::run_tester(tester);
  exits.quit(0);
}

}  // namespace

// A start-up that cannot work (no terminal, an unknown one, a bad drive map) ends with one
// line saying why, after the terminal has been given back.
int main(int argc, char** argv) {
  try {
    if (argc > 1) return kr::app::krprog_command(std::vector<std::string>(argv + 1, argv + argc));
    return run_krprog();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "krprog: %s\n", e.what());
    return 1;
  }
}
