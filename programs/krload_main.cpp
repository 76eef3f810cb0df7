// krload: the load generator, shown as Korvapump. It keeps traffic moving between two
// locations with the tester's setup and run, and keeps no results; with arguments, --run
// without a screen (or --help).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "krload/krload.h"
#include "krload/krload_variant.h"
#include "krload/unattended_load.h"
#include "platform/clock/clock.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "platform/system/exit_list.h"
#include "platform/system/system.h"
#include "platform/terminal/ncurses_terminal.h"

namespace {

// Below this much room under the address-space limit the terminal and the screens cannot
// be set up; past that point a failed allocation may come where it cannot be caught.
constexpr uint64_t least_to_start = 2ull << 20;

int run_krload() {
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
  app::Tester state(app::Platform{con, dos, mem, rng}, std::filesystem::current_path().string(),
                    app::krload::krload_variant());
  app::krload::run_krload(state);
  exits.quit(0);
}

}  // namespace

// A start-up that cannot work (no terminal, an unknown one, a bad drive map, too little
// memory to begin with) ends with one line saying why, after the terminal has been given
// back.
int main(int argc, char** argv) {
  if (kr::SystemMemory().free_bytes() < least_to_start) {
    std::fputs("krload: not enough memory to start\n", stderr);
    return 1;
  }
  try {
    if (argc > 1)
      return kr::app::krload::krload_command(std::vector<std::string>(argv + 1, argv + argc));
    return run_krload();
  } catch (const std::bad_alloc&) {
    std::fputs("krload: not enough memory to start\n", stderr);
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "krload: %s\n", e.what());
    return 1;
  }
}
