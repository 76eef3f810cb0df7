// krload: the load generator, shown as Korvapump. It keeps traffic moving between two
// locations with the tester's setup and run, and keeps no results; with arguments, --run
// without a screen (or --help).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/program_platform.h"
#include "krload/krload.h"
#include "krload/krload_variant.h"
#include "krload/unattended_load.h"
#include "platform/terminal/ncurses_terminal.h"
#include "programs/main_guard.h"

namespace {

// Below this much room under the address-space limit the terminal and the screens cannot
// be set up; past that point a failed allocation may come where it cannot be caught.
constexpr uint64_t least_to_start = 2ull << 20;

int run_krload() {
  using namespace kr;
  const DriveSetting drives = drives_from_env(std::getenv("KORVALEN_DRIVES"));
  if (!drives.error.empty()) throw std::runtime_error(drives.error);
  app::ProgramPlatform<NcursesTerminal> p(drives.drives);
  app::Tester state(p.platform(), std::filesystem::current_path().string(),
                    app::krload::krload_variant());
  app::krload::run_krload(state);
  p.exits.quit(0);
}

}  // namespace

int main(int argc, char** argv) {
  if (kr::SystemMemory().free_bytes() < least_to_start) {
    std::fputs("krload: not enough memory to start\n", stderr);
    return 1;
  }
  return kr::programs::guarded_main("krload", [&] {
    if (argc > 1)
      return kr::app::krload::krload_command(std::vector<std::string>(argv + 1, argv + argc));
    return run_krload();
  });
}
