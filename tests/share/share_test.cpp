// The timed copy over a real network file share: an sshfs mount across a veth link shaped
// to 40 Mbit/s (scripts/netrig). What the copy reports must be what the link carried.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/clock/clock.h"
#include "platform/dos/dos.h"
#include "run/timed_copy.h"
#include "tests/share/rig.h"
#include "tests/share/yardstick.h"

namespace kr::share {
namespace {

constexpr int64_t load_size = 2'048'000;  // the 2048 Kb load file
constexpr int samples = 5;
constexpr const char* load_name = "}@2048kb.llf";
// kernel_cache keeps a file's pages across opens: a read crosses the link again only when
// the copy drops them itself.
constexpr const char* mount_options = "dir_cache=no,kernel_cache";

// One rig for the suite: built once (a failed build, such as a package install that
// times out, is not tried again) and torn down after the last test, or by the rig's guard
// when the process dies.
class ShareTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    skip_reason = rig_unavailable();
    if (!skip_reason.empty()) return;
    rig = std::make_unique<NetRig>("kr-share", mount_options);
    skip_reason = rig->up("40mbit");
  }
  static void TearDownTestSuite() { rig.reset(); }
  void SetUp() override {
    if (!skip_reason.empty()) GTEST_SKIP() << skip_reason;
    dos = std::make_unique<Dos>(DriveMap{{'L', rig->local_dir()}, {'N', rig->mount()}});
  }

  static double seconds(const app::Leg& leg) { return static_cast<double>(leg.duration_ns) / 1e9; }

  static inline std::unique_ptr<NetRig> rig;
  static inline std::string skip_reason;
  std::unique_ptr<Dos> dos;
  SystemClock clock;
};

TEST_F(ShareTest, ReadWriteRateAgreesWithDdOnTheSameCopy) {
  const std::string src = rig->local_dir() + "/" + load_name,
                    on_server = rig->export_dir() + "/" + load_name,
                    target = rig->mount() + "/" + load_name;
  ASSERT_TRUE(write_test_file(src, load_size));
  app::TimedCopier copier(clock, *dos);
  std::vector<double> copy_s, dd_s;
  for (int i = 0; i < samples; ++i) {  // interleaved, so a drift of the link hits both alike
    std::filesystem::remove(target);
    const app::Leg leg =
        copier.copy(std::string("L:\\") + load_name, std::string("N:\\") + load_name);
    ASSERT_TRUE(leg.status.ok()) << leg.status.code << " " << leg.status.text;
    ASSERT_TRUE(same_bytes(src, on_server)) << "sample " << i << " did not reach the server";
    copy_s.push_back(seconds(leg));
    std::filesystem::remove(target);
    drop_cache(src);
    const double dd = dd_time(src, target).wall_s;
    ASSERT_GT(dd, 0) << "dd failed";
    dd_s.push_back(dd);
  }
  const double etr = kib_per_s(load_size, spread_of(copy_s).mean);
  const double dd_rate = kib_per_s(load_size, spread_of(dd_s).mean);
  RecordProperty("etr_kib_s", std::to_string(etr));
  RecordProperty("dd_kib_s", std::to_string(dd_rate));
  EXPECT_NEAR(etr / dd_rate, 1.0, 0.15) << "E.T.R. " << etr << " KiB/s, dd " << dd_rate << " KiB/s";
}

TEST_F(ShareTest, ReadOnlyNeverReportsMoreThanTheLinkCarries) {
  // A From location on the share that the client has never seen, so nothing of another
  // test's files lingers in its cache.
  std::filesystem::create_directory(rig->export_dir() + "/from");
  const std::string on_server = rig->export_dir() + "/from/" + load_name,
                    through_mount = rig->mount() + "/from/" + load_name;
  ASSERT_TRUE(write_test_file(on_server, load_size));
  ASSERT_TRUE(same_bytes(on_server, through_mount));  // its pages now sit in the client's cache
  // The shaper lets its bucket through at once and everything after it at the rate.
  const double fastest_s =
      static_cast<double>(load_size - rig->burst_bytes()) / static_cast<double>(rig->rate_bps());
  app::TimedCopier copier(clock, *dos);
  for (int i = 0; i < samples; ++i) {
    const app::Leg leg = copier.copy(std::string("N:\\from\\") + load_name, "NUL");
    ASSERT_TRUE(leg.status.ok()) << leg.status.code << " " << leg.status.text;
    EXPECT_GE(seconds(leg), fastest_s)
        << "sample " << i << ": " << static_cast<double>(load_size) / seconds(leg)
        << " B/s over a link of " << rig->rate_bps() << " B/s";
  }
}

}  // namespace
}  // namespace kr::share
