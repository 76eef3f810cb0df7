// The timed copy over a real network file share: an sshfs mount across a veth link shaped
// to 40 Mbit/s (scripts/netrig). What the copy reports must be what the link carried.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/config_record.h"
#include "core/tester.h"
#include "platform/clock/clock.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "platform/system/system.h"
#include "platform/terminal/scripted_terminal.h"
#include "results/browser.h"
#include "run/do_it.h"
#include "run/timed_copy.h"
#include "testbed/share_rig.h"
#include "testbed/yardstick.h"
#include "tests/share/share_fixture.h"

namespace kr::share {
namespace {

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

// The whole text run, as Run, Text makes it: five samples of 2048 Kb to the share, and the
// average E.T.R. the browser shows for them (the load size over the mean duration).
TEST_F(ShareTest, ATextRunToTheShareReportsWhatDdMeasures) {
  const std::string home = rig->local_dir() + "/work";
  std::filesystem::create_directories(home);
  const std::string src = rig->local_dir() + "/" + load_name,
                    target = rig->mount() + "/" + load_name;
  ASSERT_TRUE(write_test_file(src, load_size));
  std::vector<double> dd_s;
  for (int i = 0; i < samples; ++i) {
    std::filesystem::remove(target);
    drop_cache(src);
    dd_s.push_back(dd_time(src, target).wall_s);
    ASSERT_GT(dd_s.back(), 0) << "dd failed";
  }
  std::filesystem::remove(target);

  int64_t taken = 0;
  const app::Averages a = tester_run(home, "N:\\", &taken);
  ASSERT_EQ(taken, samples);
  const double dd_rate = kib_per_s(load_size, spread_of(dd_s).mean);
  RecordProperty("run_etr_kib_s", std::to_string(a.w_etr));
  RecordProperty("dd_kib_s", std::to_string(dd_rate));
  EXPECT_NEAR(a.w_etr / dd_rate, 1.0, 0.15) << "E.T.R. " << a.w_etr << " KiB/s, dd " << dd_rate;
  EXPECT_FALSE(std::filesystem::exists(target)) << "the run's copy was left on the share";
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
