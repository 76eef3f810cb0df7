// What the suite is for: while two krload keep copying to the share, each from a machine
// of its own (its own mount, its own working directory), the tester measures what is left
// of the link for everyone else.
#include <gtest/gtest.h>

#include <cstdio>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "testbed/yardstick.h"
#include "tests/share/share_fixture.h"
#include "tests/support/pty.h"

namespace kr::share {
namespace {

class LoadedShare : public ShareTest {
 protected:
  // A krload on client n (from 1), copying its own 2048 Kb load file continuously from a
  // local directory to a directory of its own on the share.
  void start_krload(test::Pty& p, int n) {
    const std::string me = "load" + std::to_string(n);
    const std::string home = rig->local_dir() + "/" + me;
    std::filesystem::create_directories(home + "/work");
    std::filesystem::create_directories(home + "/from");
    std::filesystem::create_directories(rig->export_dir() + "/" + me);
    p.start({KR_KRLOAD}, home + "/work", {"KORVALEN_DRIVES=L=" + home + ";N=" + rig->mount(n)});
    ASSERT_TRUE(p.wait_for_text_at(24, 36, "Main Menu")) << p.dump();
    p.press("Enter");  // Setup
    ASSERT_TRUE(p.wait_for_text_at(5, 23, " Transfer From  ")) << p.dump();
    enter(p, 1, "L:\\from\\");
    enter(p, 2, "N:\\" + me + "\\");
    choose(p, 3, 12);  // 2048 Kb
    enter(p, 4, "999999");
    choose(p, 5, 1);  // Continuous
    p.press("Esc");
    ASSERT_TRUE(p.wait_for_text_at(24, 36, "Main Menu")) << p.dump();
    p.press("Down");
    p.press("Enter");  // Run
    ASSERT_TRUE(p.wait_for_text("Running ... press [ESC] to abort.")) << p.dump();
  }
  // Quits the run (a key, then yes) and leaves krload through Exit.
  void stop_krload(test::Pty& p) {
    p.type("x");
    ASSERT_TRUE(p.wait_for_text("Quit ? (y/n):", 30'000)) << p.dump();
    p.type("y");
    ASSERT_TRUE(p.wait_for_text_at(24, 36, "Main Menu", 30'000)) << p.dump();
    p.press("Home");
    p.press("Down");
    p.press("Down");
    p.press("Enter");
    EXPECT_EQ(p.wait_exit(30'000), 0) << p.dump();
  }
  // The samples a krload's run box shows.
  static int samples_shown(const test::Pty& p) {
    const std::string s = p.text(18, 33, 7);
    const size_t digit = s.find_first_not_of(' ');
    return digit == std::string::npos ? 0 : std::stoi(s.substr(digit));
  }
  static void enter(test::Pty& p, int item, const std::string& text) {
    open_item(p, item);
    ASSERT_TRUE(p.wait_for_text("Enter")) << p.dump();
    p.type(text);
    p.press("Enter");
    ASSERT_TRUE(p.wait_for_text_at(24, 16, "Make selection")) << p.dump();
  }
  static void choose(test::Pty& p, int item, int choice) {
    open_item(p, item);
    p.press("Home");
    for (int i = 1; i < choice; ++i) p.press("Down");
    p.press("Enter");
    ASSERT_TRUE(p.wait_for_text_at(24, 16, "Make selection", 30'000)) << p.dump();
  }
  static void open_item(test::Pty& p, int item) {
    p.press("Home");
    for (int i = 1; i < item; ++i) p.press("Down");
    p.press("Enter");
  }
  // Load files anywhere below a directory.
  static std::vector<std::string> load_files_below(const std::string& dir) {
    std::vector<std::string> found;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
      if (e.path().filename().string().starts_with("}@")) found.push_back(e.path().string());
    return found;
  }
};

TEST_F(LoadedShare, TwoKrloadsLeaveTheTesterAFractionOfTheIdleRate) {
  const std::string home = rig->local_dir() + "/tester";
  std::filesystem::create_directories(home);
  std::filesystem::create_directories(rig->export_dir() + "/tester");

  int64_t taken = 0;
  const double idle = tester_run(home, "N:\\tester\\", &taken).w_etr;
  ASSERT_EQ(taken, samples);

  test::Pty first, second;
  start_krload(first, 1);
  start_krload(second, 2);
  // Both are past their first copy, so both copy all through the tester's run.
  ASSERT_TRUE(first.wait_until([&] { return samples_shown(first) >= 2; }, 60'000)) << first.dump();
  ASSERT_TRUE(second.wait_until([&] { return samples_shown(second) >= 2; }, 60'000))
      << second.dump();
  const int first_before = samples_shown(first), second_before = samples_shown(second);
  const double loaded = tester_run(home, "N:\\tester\\", &taken).w_etr;
  ASSERT_EQ(taken, samples);
  // Their screens are read again now: both kept copying all through the tester's five
  // samples, each of which took about as long as one of theirs.
  EXPECT_TRUE(first.wait_until([&] { return samples_shown(first) >= first_before + 3; }, 5'000))
      << first.dump();
  EXPECT_TRUE(second.wait_until([&] { return samples_shown(second) >= second_before + 3; }, 5'000))
      << second.dump();
  const int first_samples = samples_shown(first), second_samples = samples_shown(second);
  stop_krload(first);
  stop_krload(second);

  const double share = loaded / idle;
  RecordProperty("idle_etr_kib_s", std::to_string(idle));
  RecordProperty("loaded_etr_kib_s", std::to_string(loaded));
  RecordProperty("loaded_share", std::to_string(share));
  std::printf("idle %.1f KiB/s, loaded %.1f KiB/s, %.1f %%; krload samples %d and %d\n", idle,
              loaded, 100 * share, first_samples, second_samples);
  EXPECT_GE(share, 0.25) << "idle " << idle << " KiB/s, loaded " << loaded << " KiB/s";
  EXPECT_LE(share, 0.50) << "idle " << idle << " KiB/s, loaded " << loaded << " KiB/s";
  EXPECT_EQ(load_files_below(rig->export_dir()), std::vector<std::string>{})
      << "copies left on the share";
  EXPECT_EQ(load_files_below(rig->local_dir() + "/load1"), std::vector<std::string>{});
  EXPECT_EQ(load_files_below(rig->local_dir() + "/load2"), std::vector<std::string>{});
}

}  // namespace
}  // namespace kr::share
