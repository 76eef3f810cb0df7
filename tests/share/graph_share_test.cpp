// A graph run whose copies go to the share over the 40 Mbit/s link (about 4,500 Kbytes a
// second), in a real terminal: its line stands inside the frame, below the top label, at the
// height of every sample's rate, in the cells and in c:\krgraph.pcx read back by Pillow.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/share/share_fixture.h"
#include "tests/support/graph_line_check.h"
#include "tests/support/pty.h"
#include "tests/support/tester_keys.h"

namespace kr::share {
namespace {

class GraphShare : public ShareTest {};

TEST_F(GraphShare, ARunAt40MbitDrawsItsLineInsideTheFrame) {
  const std::string home = rig->local_dir() + "/graph";
  for (const char* d : {"/work", "/from", "/c"}) std::filesystem::create_directories(home + d);
  std::filesystem::create_directories(rig->export_dir() + "/graph");
  test::Pty pty;
  test::TesterKeys keys{pty};
  pty.start({KR_KRPROG}, home + "/work",
            {"KORVALEN_DRIVES=C=" + home + "/c;L=" + home + "/from;N=" + rig->mount()});
  ASSERT_TRUE(pty.wait_for_text_at(24, 36, "Main Menu")) << pty.dump();
  ASSERT_NO_FATAL_FAILURE(keys.graph_setup("L:\\", "N:\\graph\\", "8"));
  ASSERT_NO_FATAL_FAILURE(keys.run_graph());
  // The + after the fourth sample: the scale set at the third, two samples drawn at it.
  bool pressed = false;
  ASSERT_TRUE(pty.wait_until(
      [&] {
        if (!pressed && keys.sample_shown() >= 4) {
          pty.press("KeypadPlus");
          pressed = true;
        }
        return pty.contains("Completed");
      },
      60'000))
      << pty.dump();
  const std::vector<double> rates = test::stored_rates(home + "/work/korvalen.dat");
  ASSERT_EQ(rates.size(), 8u);
  // What the link leaves for the copy; the level that holds it shows 7500 at its top.
  for (const double r : rates) EXPECT_NEAR(r, 4'500, 1'500);
  const double top = test::cells_top(pty);
  EXPECT_EQ(top, test::top_for(rates[1])) << pty.dump();
  EXPECT_EQ(top, 7'500) << pty.dump();
  int in_cells = 0;
  const std::vector<std::string> bad_cells = test::check_cells_line(pty, rates, in_cells);
  EXPECT_TRUE(bad_cells.empty()) << ::testing::PrintToString(bad_cells) << pty.dump();
  EXPECT_EQ(in_cells, 6) << pty.dump();
  pty.press("Space");
  ASSERT_TRUE(pty.wait_for_text_at(24, 36, "Main Menu")) << pty.dump();
  std::printf("graph run at 40 Mbit/s: %s Kbytes a second, top label %.0f\n",
              ::testing::PrintToString(rates).c_str(), top);

  const std::string picture = home + "/c/krgraph.pcx";
  ASSERT_TRUE(std::filesystem::exists(picture)) << "the + came after the last sample";
  const test::Picture p = test::read_picture(picture, home);
  ASSERT_EQ(p.w, 1350);
  int in_picture = 0;
  const std::vector<std::string> bad = test::check_picture_line(p, rates, top, in_picture);
  EXPECT_TRUE(bad.empty()) << ::testing::PrintToString(bad);
  EXPECT_GE(in_picture, 2);
  EXPECT_TRUE(std::filesystem::is_empty(rig->export_dir() + "/graph"));  // no copy left
  EXPECT_TRUE(std::filesystem::is_empty(home + "/from"));
}

}  // namespace
}  // namespace kr::share
