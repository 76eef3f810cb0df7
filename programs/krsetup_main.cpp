// krsetup: the printer setup program. It records the printer and port (or output file)
// the tester's graph view prints to, in KRSETUP.DAT in the current directory; with
// arguments, --help or --version.
#include <filesystem>
#include <string>
#include <vector>

#include "core/program_platform.h"
#include "krsetup/krsetup.h"
#include "krsetup/krsetup_command.h"
#include "platform/terminal/ncurses_terminal.h"
#include "programs/main_guard.h"

int main(int argc, char** argv) {
  return kr::programs::guarded_main("krsetup", [&]() -> int {
    if (argc > 1)
      return kr::app::krsetup::krsetup_command(std::vector<std::string>(argv + 1, argv + argc));
    kr::app::ScreenPlatform<kr::NcursesTerminal> p;
    kr::app::krsetup::PrinterSetup state(p.con, std::filesystem::current_path().string());
    kr::app::krsetup::KRSETUP(state);
    p.exits.quit(0);
  });
}
