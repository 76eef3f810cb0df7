// krprog --run --json over the real share: five samples of 2048 Kb read as the same setup
// run through the screen reads, in the same test.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/share/share_fixture.h"

namespace kr::share {
namespace {

class UnattendedShare : public ShareTest {};

// The screen's run comes before and after, so that a drift of the machine's load over the
// test weighs on both alike.
TEST_F(UnattendedShare, RunWithoutAScreenReadsAsTheScreensRun) {
  const std::string screen_home = rig->local_dir() + "/screen";
  std::filesystem::create_directories(screen_home);
  std::filesystem::create_directories(rig->export_dir() + "/screen");
  int64_t taken = 0;
  const double screen_before = tester_run(screen_home, "N:\\screen\\", &taken).w_etr;
  ASSERT_EQ(taken, samples);

  const std::string home = rig->local_dir() + "/command";
  std::filesystem::create_directories(home + "/work");
  std::filesystem::create_directories(home + "/from");
  std::filesystem::create_directories(rig->export_dir() + "/command");
  const Finished f =
      run_program({KR_KRPROG, "--run", "--json", "--from", "L:\\", "--to", "N:\\command\\",
                   "--size", "2048", "--samples", std::to_string(samples)},
                  {"KORVALEN_DRIVES=L=" + home + "/from;N=" + rig->mount()}, 120, home + "/work");
  ASSERT_EQ(f.exit_code, 0) << f.output;
  const size_t at = f.output.rfind(
      "{\"type\":\"summary\",\"schema\":1,\"samples\":5,\"failed\":0,\"legs\":5,\"mean\":");
  ASSERT_NE(at, std::string::npos) << f.output;
  const double by_command =
      std::strtod(f.output.c_str() + f.output.find("\"mean\":", at) + 7, nullptr);
  const double screen_after = tester_run(screen_home, "N:\\screen\\", &taken).w_etr;
  ASSERT_EQ(taken, samples);
  const double by_screen = (screen_before + screen_after) / 2;
  std::printf("screen %.1f and %.1f KiB/s, --run %.1f KiB/s, %+.2f %%\n", screen_before,
              screen_after, by_command, 100 * (by_command / by_screen - 1));
  RecordProperty("screen_etr_kib_s", std::to_string(by_screen));
  RecordProperty("command_etr_kib_s", std::to_string(by_command));
  EXPECT_NEAR(by_command / by_screen, 1.0, 0.03)
      << "screen " << by_screen << " KiB/s, --run " << by_command << " KiB/s";
  EXPECT_EQ(std::filesystem::is_empty(rig->export_dir() + "/command"), true);
}

}  // namespace
}  // namespace kr::share
