// A share that stops answering in the middle of a run: its server is frozen, so the leg's
// open hangs in the kernel, out of reach of any signal. Asked to end (SIGTERM), the tester
// must still take the orderly exit, and within the clean-up's few seconds.
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/config_record.h"
#include "core/tester.h"
#include "platform/clock/clock.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "platform/system/exit_request.h"
#include "platform/system/system.h"
#include "platform/terminal/scripted_terminal.h"
#include "run/do_it.h"
#include "run/timed_copy.h"
#include "testbed/share_rig.h"
#include "testbed/yardstick.h"
#include "tests/share/share_fixture.h"

namespace kr::share {
namespace {

constexpr int64_t load_size = 64'000;
constexpr const char* load_name = "}@64kb.llf";

// The processes of the rig's server side (sshd and its sftp server), by their namespace.
std::vector<pid_t> server_processes(const std::string& rig_name) {
  std::vector<pid_t> pids;
  const std::string cmd = "ip netns pids " + rig_name + "-s 2>/dev/null";
  if (FILE* p = ::popen(cmd.c_str(), "r")) {
    int pid = 0;
    while (std::fscanf(p, "%d", &pid) == 1) pids.push_back(pid);
    ::pclose(p);
  }
  return pids;
}

void signal_all(const std::vector<pid_t>& pids, int sig) {
  for (pid_t pid : pids) ::kill(pid, sig);
}

struct Ended {
  int status;
};

TEST(ShareStall, AskedToEndWhileTheShareHangsTheTesterEndsTheOrderlyWay) {
  if (std::string why = rig_unavailable(); !why.empty()) GTEST_SKIP() << why;
  const std::string name = rig_name("kr-stall");
  NetRig rig(name, built_kind() == ShareKind::sshfs ? "dir_cache=no" : "", 1, built_kind());
  if (std::string why = rig.up("none"); !why.empty()) GTEST_SKIP() << why;
  const std::string home = rig.local_dir() + "/work";
  std::filesystem::create_directories(home);
  ASSERT_TRUE(write_test_file(rig.local_dir() + "/" + load_name, load_size));

  Dos dos(DriveMap{{'L', rig.local_dir()}, {'N', rig.mount()}});
  SystemClock clock;
  ScriptedTerminal term;
  ExitList exits;
  exits.set_terminator([](int s) { throw Ended{s}; });
  Console con(term, clock, exits);
  FixedMemory mem(1ull << 30);
  ScriptedRandom rng({0});
  // Outlives the run: the copy left behind still uses it until the server thaws.
  app::TimedCopier copier(clock, dos);
  app::Tester t(app::Platform{con, dos, mem, rng}, home);
  ASSERT_TRUE(t.results.create());
  ASSERT_TRUE(t.config.create());
  app::set_defaults(t.SNC);
  t.SNC.FS_NAME = load_name;
  t.SNC.FS_SIZE = static_cast<int32_t>(load_size);
  t.SNC.A_DRVPATH = "L:\\";
  t.SNC.B_DRVPATH = "N:\\";
  t.SNC.ITERATIONS = 3;
  app::encode(t.SNC, t.config);
  ASSERT_TRUE(t.config.add());
  t.g.cur_read_write = 1;
  t.copier = &copier;

  const std::vector<pid_t> server = server_processes(name);
  ASSERT_FALSE(server.empty()) << "no server processes found";
  signal_all(server, SIGSTOP);
  std::thread sigterm([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    note_exit_request();  // what the terminal's SIGTERM handler does
  });
  const auto start = std::chrono::steady_clock::now();
  int status = -1;
  try {
    app::DO_IT(t);
  } catch (const Ended& e) {
    status = e.status;
  }
  const auto took = std::chrono::steady_clock::now() - start;
  sigterm.join();
  signal_all(server, SIGCONT);
  set_exit_requested_for_test(false);

  EXPECT_EQ(status, 1);
  EXPECT_LT(took, std::chrono::seconds(8)) << "the exit waited on the frozen share";
  EXPECT_EQ(t.results.records(), 0);
  EXPECT_FALSE(std::filesystem::exists(rig.local_dir() + "/" + load_name))
      << "the load file's copy at the From location was left";
  // The copy and the clean-up left behind come back once the server answers again.
  std::this_thread::sleep_for(std::chrono::seconds(2));
}

}  // namespace
}  // namespace kr::share
