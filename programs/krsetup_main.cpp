// krsetup: the printer setup program. It records the printer and port (or output file)
// the tester's graph view prints to, in KRSETUP.DAT in the current directory.
#include <filesystem>

#include "core/program_platform.h"
#include "krsetup/krsetup.h"
#include "platform/terminal/ncurses_terminal.h"
#include "programs/main_guard.h"

int main() {
  return kr::programs::guarded_main("krsetup", []() -> int {
    kr::app::ScreenPlatform<kr::NcursesTerminal> p;
    kr::app::krsetup::PrinterSetup state(p.con, std::filesystem::current_path().string());
    kr::app::krsetup::KRSETUP(state);
    p.exits.quit(0);
  });
}
