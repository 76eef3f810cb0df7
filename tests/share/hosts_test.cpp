// What the suite is for, at scale: K client hosts load a file server over one shared link,
// each running krload --run started on all of them at once by pdsh, while one more host
// measures with krprog --run --json. Each copy gets about one (K + 1)th of the link; once
// pdsh has stopped the loads no load file is left on the share.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "testbed/share_rig.h"
#include "tests/share/hosts_rig.h"

namespace kr::share {
namespace {

namespace fs = std::filesystem;

constexpr int most_loads = 8;
constexpr int tester_host = most_loads + 1;
constexpr const char* rate = "40mbit";
constexpr int samples = 5;

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::vector<std::string> load_files_below(const std::string& dir) {
  std::vector<std::string> found;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.path().filename().string().starts_with("}@")) found.push_back(e.path().string());
  return found;
}

class ManyHosts : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    skip_reason = rig_unavailable();
    if (skip_reason.empty() && std::system("command -v pdsh >/dev/null 2>&1") != 0)
      skip_reason = "pdsh is not installed (scripts/install-deps.sh installs it)";
    if (!skip_reason.empty()) return;
    rig = std::make_unique<HostsRig>("kr-hosts");
    skip_reason = rig->up(tester_host, rate);
    if (!skip_reason.empty()) return;
    // Each host has a working directory, a From location and its view of the share of its
    // own, under a directory named as pdsh names the host; its copies go to a directory
    // of its own on the share.
    for (int n = 1; n <= tester_host; ++n) {
      const std::string home = host_home(n);
      fs::create_directories(home + "/work");
      fs::create_directories(home + "/from");
      fs::create_symlink(rig->mount(n), home + "/share");
      fs::create_directories(rig->export_dir() + "/" + rig->ns(n));
    }
  }
  static void TearDownTestSuite() { rig.reset(); }
  void SetUp() override {
    if (!skip_reason.empty()) GTEST_SKIP() << skip_reason;
  }

  static std::string host_home(int n) { return rig->local_dir() + "/" + rig->ns(n); }
  static std::string hosts_up_to(int k) {
    return rig->ns(1).substr(0, rig->ns(1).size() - 1) + "[1-" + std::to_string(k) + "]";
  }

  // krprog --run --json on the tester's host: 5 samples of 2048 Kb to its directory on the
  // share; the summary's mean E.T.R.
  static double measure() {
    const std::string home = host_home(tester_host);
    const Finished f = run_program(
        {"ip", "netns", "exec", rig->ns(tester_host), "sh", "-c",
         "cd '" + home + "/work' && exec " KR_KRPROG " --run --json --from 'L:\\' --to 'N:\\" +
             rig->ns(tester_host) + "\\' --size 2048 --samples " + std::to_string(samples)},
        {"KORVALEN_DRIVES=L=" + home + "/from;N=" + home + "/share"}, 120);
    EXPECT_EQ(f.exit_code, 0) << f.output;
    const size_t at = f.output.rfind("{\"type\":\"summary\"");
    EXPECT_NE(at, std::string::npos) << f.output;
    if (at == std::string::npos) return 0;
    const size_t mean = f.output.find("\"mean\":", at);
    return std::strtod(f.output.c_str() + mean + 7, nullptr);
  }

  static inline std::unique_ptr<HostsRig> rig;
  static inline std::string skip_reason;
};

TEST_F(ManyHosts, TheTestersRateFallsAsOneLinkIsSharedAmongMoreCopies) {
  const double idle = measure();
  ASSERT_GT(idle, 0);
  std::printf("idle %.1f KiB/s (the link: %.1f KiB/s)\n", idle, rig->rate_bps() / 1024.0);
  double before = idle;
  for (const int k : {2, 4, 8}) {
    const std::string hosts = hosts_up_to(k);
    const std::string log = rig->local_dir() + "/pdsh-" + std::to_string(k) + ".log";
    // The same command on every host; %h is the host's name. The shell's PID is krload's
    // once it execs, kept for the pdsh that stops them. --for bounds a load that is missed.
    const std::string each = rig->local_dir() + "/%h";
    Background loads(
        {"pdsh", "-R", "exec", "-f", "16", "-w", hosts, "ip", "netns", "exec", "%h", "sh", "-c",
         "cd '" + each + "/work' && echo $$ > ../krload.pid && KORVALEN_DRIVES='L=" + each +
             "/from;N=" + each +
             "/share' exec " KR_KRLOAD
             " --run --from 'L:\\' --to 'N:\\%h\\' --size 2048 --continuous "
             "--for 5m"},
        log);
    ASSERT_TRUE(loads.started());
    // Every load copies before the tester starts: each has its copy on the share.
    bool all_copying = false;
    for (int tries = 0; tries < 600 && !all_copying; ++tries) {
      all_copying = true;
      for (int n = 1; n <= k; ++n)
        all_copying =
            all_copying && !load_files_below(rig->export_dir() + "/" + rig->ns(n)).empty();
      if (!all_copying) usleep(50'000);
    }
    ASSERT_TRUE(all_copying) << read_file(log);
    usleep(1'000'000);  // past their first copy, into the steady state
    const double loaded = measure();

    const Finished stop =
        run_program({"pdsh", "-R", "exec", "-w", hosts, "ip", "netns", "exec", "%h", "sh", "-c",
                     "kill -TERM $(cat '" + each + "/krload.pid')"},
                    {}, 60);
    EXPECT_EQ(stop.exit_code, 0) << stop.output;
    EXPECT_TRUE(loads.wait(60'000)) << read_file(log);
    const std::string said = read_file(log);
    EXPECT_EQ(load_files_below(rig->export_dir()), std::vector<std::string>{})
        << "load files left on the share with " << k << " loads: " << said;
    for (int n = 1; n <= k; ++n)
      EXPECT_EQ(load_files_below(host_home(n)), std::vector<std::string>{}) << rig->ns(n);

    // One link among k + 1 copies: the tester's share of the idle rate, times k + 1.
    const double share = loaded / idle, fair = share * (k + 1);
    std::printf("%d loads: %.1f KiB/s, %.1f %% of idle, %.2f of a fair (k + 1)th\n", k, loaded,
                100 * share, fair);
    RecordProperty("loads_" + std::to_string(k) + "_etr_kib_s", std::to_string(loaded));
    RecordProperty("loads_" + std::to_string(k) + "_fair_share", std::to_string(fair));
    EXPECT_LT(loaded, before) << k << " loads";
    // Measured on a quiet machine: 1.05 to 1.18 with 2 loads, 0.97 to 1.56 with 4, 0.85 to
    // 1.16 with 8; with the machine's cores busy, up to 1.94 (a load leaves the link for a
    // moment between its copies, longer when it waits for a core). The bound still fails a
    // load that does not load: with 4 loads the tester keeps at most half its idle rate.
    EXPECT_GE(fair, 0.7) << k << " loads: " << loaded << " KiB/s, idle " << idle;
    EXPECT_LE(fair, 2.5) << k << " loads: " << loaded << " KiB/s, idle " << idle;
    before = loaded;
  }
}

}  // namespace
}  // namespace kr::share
