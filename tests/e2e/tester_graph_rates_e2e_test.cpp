// A graph run at this machine's disk rate (tens of thousands of Kbytes a second and more),
// started as `make run` starts the tester: its line inside the frame, below the top label,
// at the height of every sample's rate, in the terminal's cells and in the picture the
// keypad's + saves, which lands in the scratch directory's c/ and is read by Pillow.
#include <algorithm>
#include <filesystem>
#include <string>

#include "tests/support/graph_line_check.h"
#include "tests/support/pty.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tester_keys.h"

namespace kr::test {
namespace {

TEST(GraphRates, ALocalDiskRunDrawsItsLineInsideTheFrame) {
  TempDir dir;
  const std::string scratch = (dir.path() / "scratch").string();
  Pty pty;
  TesterKeys keys{pty};
  // The user's own drive letters would win over the script's: none here.
  pty.start({"/bin/bash", KR_RUN_TESTER, KR_KRPROG, scratch}, dir.path().string(),
            {"-KORVALEN_DRIVES"});
  ASSERT_TRUE(pty.wait_for_text_at(24, 36, "Main Menu")) << pty.dump();
  // Six samples 5 seconds apart, so that the + comes in a wait however fast this machine's
  // disk and however slow this test: pressed once the fifth is shown, it is held for the
  // check after that wait, and the picture holds five samples, from the third on drawn at
  // the level the third sample set (a disk's rates vary: some may stand above its top).
  ASSERT_NO_FATAL_FAILURE(keys.graph_setup("F:\\", "T:\\", "6", 2));
  ASSERT_NO_FATAL_FAILURE(keys.run_graph());
  bool pressed = false;
  ASSERT_TRUE(pty.wait_until(
      [&] {
        if (!pressed && keys.sample_shown() >= 5) {
          pty.press("KeypadPlus");
          pressed = true;
        }
        return pty.contains("Completed");
      },
      60000))
      << pty.dump();
  // The results are stored before "Completed" shows; the screen holds samples 1 to 6.
  const std::vector<double> rates = stored_rates(scratch + "/work/korvalen.dat");
  ASSERT_EQ(rates.size(), 6u);
  EXPECT_GT(rates[1], 10'000) << "a disk slower than tens of thousands of Kbytes a second";
  const double top = cells_top(pty);
  EXPECT_EQ(top, top_for(rates[1])) << pty.dump();
  // Each sample from the third under the top is checked at its height, in the cells (all
  // six) and in the picture (the first five at least). A disk whose samples ran faster than
  // the third set leaves fewer to check.
  int in_cells = 0;
  const std::vector<std::string> bad_cells = check_cells_line(pty, rates, in_cells);
  EXPECT_TRUE(bad_cells.empty()) << ::testing::PrintToString(bad_cells) << pty.dump();
  pty.press("Space");
  ASSERT_TRUE(pty.wait_for_text_at(24, 36, "Main Menu")) << pty.dump();

  const std::filesystem::path picture = std::filesystem::path(scratch) / "c" / "krgraph.pcx";
  ASSERT_TRUE(std::filesystem::exists(picture)) << "the + came after the last sample";
  const Picture p = read_picture(picture.string(), dir.path().string());
  ASSERT_EQ(p.w, 1350);
  int in_picture = 0;
  const std::vector<std::string> bad = check_picture_line(p, rates, top, in_picture);
  EXPECT_TRUE(bad.empty()) << ::testing::PrintToString(bad);
  const auto under_top =
      std::count_if(rates.begin() + 2, rates.begin() + 5, [&](double r) { return r <= top; });
  EXPECT_GE(in_picture, under_top) << "the picture holds fewer than five samples";
}

}  // namespace
}  // namespace kr::test
