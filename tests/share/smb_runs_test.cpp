// Runs of every kind over the SMB share: Bi-Directional and Multi-File runs leave nothing
// on the share; a 200,000,000-byte load file copies whole and at dd's rate; and with 20 ms
// held each way on the link (vde_switch and wirefilter: this kernel has no netem) the
// tester still reads as dd does. On sshfs these cases skip.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "testbed/yardstick.h"
#include "tests/share/share_fixture.h"

namespace kr::share {
namespace {

std::string skip_reason_here() {
  if (std::string why = rig_unavailable(); !why.empty()) return why;
  if (built_kind() == ShareKind::sshfs) return "an SMB case";
  return {};
}

// Load files and copies of ours below a directory.
std::vector<std::string> load_files_below(const std::string& dir) {
  std::vector<std::string> found;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
    if (e.path().filename().string().starts_with("}@")) found.push_back(e.path().string());
  return found;
}

// The mean E.T.R. of --run --json's summary line when it took that many samples and none
// failed; negative otherwise.
double summary_mean(const std::string& output, int samples) {
  const size_t at = output.rfind("{\"type\":\"summary\"");
  if (at == std::string::npos) return -1;
  const std::string summary = output.substr(at, output.find('\n', at) - at);
  if (summary.find("\"samples\":" + std::to_string(samples) + ",") == std::string::npos ||
      summary.find("\"failed\":0,") == std::string::npos)
    return -1;
  const size_t mean = summary.find("\"mean\":");
  return mean == std::string::npos ? -1 : std::strtod(summary.c_str() + mean + 7, nullptr);
}

struct RunCase {
  const char* what;
  std::vector<std::string> options;
  int samples;
};

class SmbRuns : public ShareTest {
 protected:
  void SetUp() override {
    ShareTest::SetUp();
    if (IsSkipped()) return;
    if (built_kind() == ShareKind::sshfs) GTEST_SKIP() << "an SMB case";
  }
};

TEST_F(SmbRuns, BiDirectionalAndMultiFileRunsCompleteAndLeaveNothing) {
  const RunCase cases[] = {
      {"bi-directional", {"--both-ways"}, 3},
      {"multi-file", {"--files", "3"}, 4},
  };
  for (const RunCase& c : cases) {
    const std::string dir = std::string("runs-") + (c.what[0] == 'b' ? "bi" : "multi");
    const std::string home = rig->local_dir() + "/" + dir;
    std::filesystem::create_directories(home + "/work");
    std::filesystem::create_directories(home + "/from");
    std::filesystem::create_directories(rig->export_dir() + "/" + dir);
    std::vector<std::string> argv = {KR_KRPROG,
                                     "--run",
                                     "--json",
                                     "--from",
                                     "L:\\",
                                     "--to",
                                     "N:\\" + dir + "\\",
                                     "--size",
                                     "2048",
                                     "--samples",
                                     std::to_string(c.samples)};
    argv.insert(argv.end(), c.options.begin(), c.options.end());
    const Finished f = run_program(argv, {"KORVALEN_DRIVES=L=" + home + "/from;N=" + rig->mount()},
                                   120, home + "/work");
    EXPECT_EQ(f.exit_code, 0) << c.what << "\n" << f.output;
    const double mean = summary_mean(f.output, c.samples);
    std::printf("%s run on %s: %.1f KiB/s\n", c.what, kind_name(built_kind()), mean);
    EXPECT_NEAR(mean, 4'500, 1'000) << c.what << "\n" << f.output;
    EXPECT_EQ(load_files_below(rig->export_dir() + "/" + dir), std::vector<std::string>{})
        << c.what;
    EXPECT_EQ(load_files_below(home + "/from"), std::vector<std::string>{}) << c.what;
  }
}

// A load file of 200,000,000 bytes, over a link of 200 Mbit/s (below what the clients can
// move here, so that the link sets the pace): the copy reaches the server whole, and the
// tester's rate is dd's.
TEST(SmbLargeFile, A200MillionByteFileCopiesWholeAtDdsRate) {
  if (std::string why = skip_reason_here(); !why.empty()) GTEST_SKIP() << why;
  NetRig rig(rig_name("kr-share") + "-big", {}, 1, built_kind());
  if (std::string why = rig.up("200mbit"); !why.empty()) GTEST_SKIP() << why;
  constexpr int64_t size = 200'000'000;
  const std::string name = "}@big.llf", src = rig.local_dir() + "/" + name;
  ASSERT_TRUE(write_test_file(src, size));
  Dos dos(DriveMap{{'L', rig.local_dir()}, {'N', rig.mount()}});
  SystemClock clock;
  app::TimedCopier copier(clock, dos);
  const app::Leg leg = copier.copy("L:\\" + name, "N:\\" + name);
  ASSERT_TRUE(leg.status.ok()) << leg.status.text;
  EXPECT_EQ(std::filesystem::file_size(rig.export_dir() + "/" + name),
            static_cast<uintmax_t>(size));
  EXPECT_TRUE(same_bytes(src, rig.export_dir() + "/" + name));
  std::filesystem::remove(rig.mount() + "/" + name);
  drop_cache(src);
  const double dd = dd_time(src, rig.mount() + "/" + name).wall_s;
  ASSERT_GT(dd, 0);
  std::filesystem::remove(rig.mount() + "/" + name);
  const double tester = static_cast<double>(leg.duration_ns) / 1e9;
  std::printf("%s, 200,000,000 bytes at 200 Mbit/s: tester %.2f s (%.0f KiB/s), dd %.2f s\n",
              kind_name(built_kind()), tester, kib_per_s(size, tester), dd);
  EXPECT_NEAR(tester / dd, 1.0, 0.15) << "tester " << tester << " s, dd " << dd << " s";
  std::filesystem::remove(src);
}

// 20 ms each way on the 40 Mbit/s link. smbnetfs sends a write of at most 4 KiB a request
// unless mounted with big_writes, so the rig mounts it so, as one would to measure: then
// each 30,000-byte block waits its round trip, in the tester and in dd alike, and dd with
// blocks of a MiB shows what the block costs.
TEST(SmbLatency, With20MsEachWayTheTesterStillReadsAsDd) {
  if (std::string why = skip_reason_here(); !why.empty()) GTEST_SKIP() << why;
  // The rig mounts rclone without its directory cache (so that what the server side writes
  // shows at once): each look at a name then lists the directory, a quarter of a second at
  // this delay, and the tester looks at its target once more than dd does.
  if (built_kind() == ShareKind::rclone) GTEST_SKIP() << "the latency case runs on smbnetfs";
  NetRig rig(rig_name("kr-share") + "-lat", "big_writes", 1, built_kind(), 20);
  if (std::string why = rig.up("40mbit"); !why.empty()) GTEST_SKIP() << why;
  constexpr int64_t size = 1'000'000;
  const std::string name = "}@lat.llf", src = rig.local_dir() + "/" + name,
                    target = rig.mount() + "/" + name;
  ASSERT_TRUE(write_test_file(src, size));
  Dos dos(DriveMap{{'L', rig.local_dir()}, {'N', rig.mount()}});
  SystemClock clock;
  app::TimedCopier copier(clock, dos);
  std::vector<double> copy_s, dd_s;
  for (int i = 0; i < 3; ++i) {  // interleaved, so a drift of the link hits both alike
    std::filesystem::remove(target);
    const app::Leg leg = copier.copy("L:\\" + name, "N:\\" + name);
    ASSERT_TRUE(leg.status.ok()) << leg.status.text;
    copy_s.push_back(static_cast<double>(leg.duration_ns) / 1e9);
    std::filesystem::remove(target);
    drop_cache(src);
    dd_s.push_back(dd_time(src, target).wall_s);
    ASSERT_GT(dd_s.back(), 0);
  }
  std::filesystem::remove(target);
  drop_cache(src);
  const Finished big = run_program({"dd", "if=" + src, "of=" + target, "bs=1M", "conv=fdatasync"},
                                   {"LC_ALL=C"}, 120);
  std::filesystem::remove(target);
  const double etr = kib_per_s(size, spread_of(copy_s).mean);
  const double dd = kib_per_s(size, spread_of(dd_s).mean);
  const double dd_mib = kib_per_s(size, static_cast<double>(big.wall_ns) / 1e9);
  std::printf(
      "%s, 40 Mbit/s with 20 ms each way: tester %.1f KiB/s, dd bs=30000 %.1f KiB/s, "
      "dd bs=1M %.1f KiB/s\n",
      kind_name(built_kind()), etr, dd, dd_mib);
  RecordProperty("latency_etr_kib_s", std::to_string(etr));
  RecordProperty("latency_dd_kib_s", std::to_string(dd));
  RecordProperty("latency_dd_1m_kib_s", std::to_string(dd_mib));
  EXPECT_EQ(big.exit_code, 0) << big.output;
  EXPECT_NEAR(etr / dd, 1.0, 0.15) << "tester " << etr << " KiB/s, dd " << dd << " KiB/s";
}

}  // namespace
}  // namespace kr::share
