// The share tests' rig and what they share: one network share for the whole suite, built
// once with a mount for each of three clients, and the tester's text run to it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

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

namespace kr::share {

constexpr int64_t load_size = 2'048'000;  // the 2048 Kb load file
constexpr int samples = 5;
constexpr const char* load_name = "}@2048kb.llf";
// kernel_cache keeps a file's pages across opens: a read crosses the link again only when
// the copy drops them itself.
constexpr const char* mount_options = "dir_cache=no,kernel_cache";
// The tester's machine and two more that load the share.
constexpr int clients = 3;

// The kind of share this binary was built for (KR_SHARE_KIND).
inline ShareKind built_kind() {
#ifdef KR_SHARE_KIND
  const std::string kind = KR_SHARE_KIND;
  if (kind == "smbnetfs") return ShareKind::smbnetfs;
  if (kind == "rclone") return ShareKind::rclone;
#endif
  return ShareKind::sshfs;
}

// The rig's name for this binary's kind of share: each kind's rig is its own.
inline std::string rig_name(const std::string& sshfs_name) {
  switch (built_kind()) {
    case ShareKind::smbnetfs:
      return sshfs_name == "kr-share" ? "kr-smb" : "kr-smb-st";
    case ShareKind::rclone:
      return sshfs_name == "kr-share" ? "kr-rcl" : "kr-rcl-st";
    case ShareKind::sshfs:
      break;
  }
  return sshfs_name;
}

// One rig for the suite: built once (a failed build, such as a package install that
// times out, is not tried again) and torn down after the last test, or by the rig's guard
// when the process dies.
class ShareTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    skip_reason = rig_unavailable();
    if (!skip_reason.empty()) return;
    rig = std::make_unique<NetRig>(rig_name("kr-share"),
                                   built_kind() == ShareKind::sshfs ? mount_options : "", clients,
                                   built_kind());
    skip_reason = rig->up("40mbit");
  }
  static void TearDownTestSuite() { rig.reset(); }
  void SetUp() override {
    if (!skip_reason.empty()) GTEST_SKIP() << skip_reason;
    dos = std::make_unique<Dos>(DriveMap{{'L', rig->local_dir()}, {'N', rig->mount()}});
  }

  static double seconds(const app::Leg& leg) { return static_cast<double>(leg.duration_ns) / 1e9; }

  // A text run of the tester, as Run, Text makes it, of five 2048 Kb samples from L:\ to
  // the To location (a DOS path on N:), with its working files in home; the averages the
  // browser shows for it.
  app::Averages tester_run(const std::string& home, const std::string& to, int64_t* taken) {
    ScriptedTerminal term;
    ExitList exits;
    Console con(term, clock, exits);
    FixedMemory mem(1ull << 30);
    ScriptedRandom rng({0});
    app::Tester t(app::Platform{con, *dos, mem, rng}, home);
    EXPECT_TRUE(t.results.create());
    EXPECT_TRUE(t.config.create());
    app::set_defaults(t.SNC);
    t.SNC.FS_NAME = load_name;
    t.SNC.FS_SIZE = static_cast<int32_t>(load_size);
    t.SNC.A_DRVPATH = "L:\\";
    t.SNC.B_DRVPATH = to;
    t.SNC.ITERATIONS = samples;
    app::encode(t.SNC, t.config);
    EXPECT_TRUE(t.config.add());
    t.g.cur_read_write = 1;
    // The load file at the From location, as the run preparation copies it there; the run
    // removes it at its end.
    EXPECT_TRUE(write_test_file(rig->local_dir() + "/" + load_name, load_size));
    term.pause_ms(1).keys({' '});  // typed at "Completed.  Press any key to continue..."
    try {
      app::DO_IT(t);
    } catch (const std::exception&) {
      ADD_FAILURE() << "the run stopped with " << con.screen().text(12, 17, 47);
    }
    *taken = t.results.records();
    return app::run_averages(t.results, static_cast<int32_t>(load_size));
  }

  static inline std::unique_ptr<NetRig> rig;
  static inline std::string skip_reason;
  std::unique_ptr<Dos> dos;
  SystemClock clock;
};

}  // namespace kr::share
