// krprog: the interactive tester.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/clock/clock.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "platform/system/exit_list.h"
#include "platform/system/system.h"
#include "platform/terminal/ncurses_terminal.h"
#include "shell/krprog.h"

int main() {
  using namespace kr;
  const DriveSetting drives = drives_from_env(std::getenv("KORVALEN_DRIVES"));
  if (!drives.error.empty()) {
    std::fprintf(stderr, "krprog: %s\n", drives.error.c_str());
    return 1;
  }
  NcursesTerminal term;
  SystemClock clock;
  ExitList exits;
  exits.add("terminal", [&] { term.shutdown(); });
  Console con(term, clock, exits);
  Dos dos(drives.drives);
  SystemMemory mem;
  SystemRandom rng;
  app::Tester tester(app::Platform{con, dos, mem, rng}, std::filesystem::current_path().string());
  // Records held in memory are written on every way out.
  exits.add("results", [&] { tester.results.flush(); });
  app::run_tester(tester);
  exits.quit(0);
}
