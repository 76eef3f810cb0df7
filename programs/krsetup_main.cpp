// krsetup: the printer setup program. It records the printer and port (or output file)
// the tester's graph view prints to, in KRSETUP.DAT in the current directory.
#include <cstdio>
#include <exception>
#include <filesystem>

#include "krsetup/krsetup.h"
#include "platform/clock/clock.h"
#include "platform/console/console.h"
#include "platform/system/exit_list.h"
#include "platform/terminal/ncurses_terminal.h"

namespace {

int run_krsetup() {
  using namespace kr;
  NcursesTerminal term;
  SystemClock clock;
  ExitList exits;
  exits.add("terminal", [&] { term.shutdown(); });
  Console con(term, clock, exits);
  app::krsetup::PrinterSetup state(con, std::filesystem::current_path().string());
  app::krsetup::KRSETUP(state);
  exits.quit(0);
}

}  // namespace

// A start-up that cannot work (no terminal, an unknown one) ends with one line saying why.
int main() {
  try {
    return run_krsetup();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "krsetup: %s\n", e.what());
    return 1;
  }
}
