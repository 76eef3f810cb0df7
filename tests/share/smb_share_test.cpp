// What only an SMB server shows: smbclient's own rate over the same link (for the table of
// docs/performance.md), and the ways out of a run that must leave nothing on the share: a
// SIGTERM mid-copy, krload --for, a load file the share cannot hold, a link cut mid-copy;
// and two testers in one share directory through two mounts. On sshfs these cases skip.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "testbed/yardstick.h"
#include "tests/share/share_fixture.h"
#include "tests/support/pty.h"

namespace kr::share {
namespace {

class SmbShare : public ShareTest {
 protected:
  void SetUp() override {
    ShareTest::SetUp();
    if (IsSkipped()) return;
    if (built_kind() == ShareKind::sshfs) GTEST_SKIP() << "an SMB case";
  }
  // smbclient run in the client's namespace against the rig's share; its own rate of the
  // one transfer, in Kbytes of 1,024 a second, or a negative number.
  double smbclient_rate(const std::string& command) {
    const Finished f = run_program(
        {"nsenter", "--net=/run/netns/" + client_namespace(), "smbclient", rig->unc(), "-U",
         rig->user() + "%" + rig->password(), "-m", "SMB3", "-c", command},
        {"LC_ALL=C", "HOME=/tmp/" + rig_name("kr-share") + "/run/home"}, 120, rig->local_dir());
    // put says "(4563.1 kb/s)", get "(4683.8 KiloBytes/sec)".
    size_t at = f.output.find(" kb/s");
    if (at == std::string::npos) at = f.output.find(" KiloBytes/sec");
    if (f.exit_code != 0 || at == std::string::npos) {
      ADD_FAILURE() << f.output;
      return -1;
    }
    const size_t open = f.output.rfind('(', at);
    return std::strtod(f.output.c_str() + open + 1, nullptr);
  }
  static std::string client_namespace() { return rig_name("kr-share") + "-c"; }

  // A directory of the test's own on the share (as the server sees it) and on this machine.
  std::string on_share(const std::string& name) {
    std::filesystem::create_directories(rig->export_dir() + "/" + name);
    return rig->export_dir() + "/" + name;
  }
  std::string local(const std::string& name) {
    const std::string d = rig->local_dir() + "/" + name;
    for (const char* sub : {"/work", "/from"}) std::filesystem::create_directories(d + sub);
    return d;
  }
  // Files of ours ("}@" load files and copies, the lock's owner file) below a directory.
  static std::vector<std::string> ours_below(const std::string& dir) {
    std::vector<std::string> found;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
      const std::string name = e.path().filename().string();
      if (name.starts_with("}@") || name.ends_with(".own")) found.push_back(e.path().string());
    }
    return found;
  }
  // Waits (a minute at most) until no process runs with its working directory in dir: a
  // copy left running in the kernel goes on by itself once the link is back.
  static bool none_working_in(const std::string& dir) {
    for (int i = 0; i < 600; ++i) {
      bool any = false;
      for (const auto& e : std::filesystem::directory_iterator("/proc")) {
        std::error_code ec;
        const auto cwd = std::filesystem::read_symlink(e.path() / "cwd", ec);
        any = any || (!ec && cwd.string() == dir);
      }
      if (!any) return true;
      usleep(100'000);
    }
    return false;
  }
  static int64_t largest_below(const std::string& dir) {
    int64_t most = -1;
    for (const auto& e : std::filesystem::directory_iterator(dir))
      if (e.is_regular_file()) most = std::max<int64_t>(most, static_cast<int64_t>(e.file_size()));
    return most;
  }
  static std::vector<std::string> krprog_run(const std::string& to, const std::string& size,
                                             std::vector<std::string> more = {}) {
    std::vector<std::string> argv = {KR_KRPROG, "--run", "--from", "L:\\",
                                     "--to",    to,      "--size", size};
    argv.insert(argv.end(), more.begin(), more.end());
    return argv;
  }
};

// SIGTERM while a sample's copy is under way: the run ends the orderly way, and the copy's
// target goes once the copy has let go of it (SMB removes no file that is still open).
TEST_F(SmbShare, SigtermMidCopyLeavesNothingOnTheShare) {
  const std::string share = on_share("sigterm"), home = local("sigterm");
  test::Pty p;
  p.start(krprog_run("N:\\sigterm\\", "20000000B", {"--samples", "2"}), home + "/work",
          {"KORVALEN_DRIVES=L=" + home + "/from;N=" + rig->mount()});
  ASSERT_TRUE(p.wait_until([&] { return largest_below(share) > 100'000; }, 30'000)) << p.dump();
  p.signal(SIGTERM);
  const std::optional<int> status = p.wait_exit(15'000);
  ASSERT_TRUE(status) << p.dump();
  EXPECT_EQ(*status, 128 + SIGTERM) << p.dump();
  EXPECT_EQ(ours_below(share), std::vector<std::string>{}) << p.dump();
  // The tester's own load file stays in its directory, as after every run.
  EXPECT_EQ(ours_below(home + "/from"), std::vector<std::string>{}) << p.dump();
}

// krload --run --for: the time runs out mid-copy, and nothing of it stays.
TEST_F(SmbShare, KrloadForASpanLeavesNothingOnTheShare) {
  const std::string share = on_share("for"), home = local("for");
  const Finished f =
      run_program({KR_KRLOAD, "--run", "--from", "L:\\", "--to", "N:\\for\\", "--size", "2048",
                   "--continuous", "--for", "3s"},
                  {"KORVALEN_DRIVES=L=" + home + "/from;N=" + rig->mount()}, 60, home + "/work");
  EXPECT_EQ(f.exit_code, 0) << f.output;
  EXPECT_EQ(ours_below(share), std::vector<std::string>{}) << f.output;
  EXPECT_EQ(ours_below(home), std::vector<std::string>{}) << f.output;
}

// Two testers in one directory of the share, each through a mount of its own, as from two
// machines: the second is refused as the first holds the directory.
TEST_F(SmbShare, TwoTestersInOneShareDirectoryThroughTwoMountsTheSecondGetsFilesInUse) {
  if (built_kind() == ShareKind::rclone)
    GTEST_SKIP() << "rclone mount without its file cache opens no file for reading and "
                    "writing, as the working files are opened";
  const std::string share = on_share("twin"), home = local("twin");
  std::filesystem::create_directories(home + "/to");
  test::Pty first;
  first.start(krprog_run("L:\\to\\", "64", {"--samples", "3", "--every", "5"}),
              rig->mount(0) + "/twin", {"KORVALEN_DRIVES=L=" + home});
  ASSERT_TRUE(first.wait_until([&] { return std::filesystem::exists(share + "/korvalen.lck.own"); },
                               30'000))
      << first.dump();
  const Finished second = run_program(krprog_run("L:\\to\\", "64", {"--samples", "3"}),
                                      {"KORVALEN_DRIVES=L=" + home}, 60, rig->mount(1) + "/twin");
  EXPECT_EQ(second.exit_code, 2) << second.output;  // refused, as a rule refuses a run
  EXPECT_NE(second.output.find("Files In Use"), std::string::npos) << second.output;
  const std::optional<int> status = first.wait_exit(60'000);
  ASSERT_TRUE(status) << first.dump();
  EXPECT_EQ(*status, 0) << first.dump();
  EXPECT_FALSE(std::filesystem::exists(share + "/korvalen.lck.own"));
}

// The link goes away in the middle of a copy: the copy moves nothing past the stall limit,
// the sample fails, and SIGTERM then ends the program within the clean-up's seconds even
// though the copy's thread still waits in the kernel.
TEST_F(SmbShare, ACopyThatStallsOnACutLinkFailsAndSigtermStillEndsTheProgram) {
  const std::string share = on_share("cut"), home = local("cut");
  test::Pty p;
  p.start(krprog_run("N:\\cut\\", "20000000B", {"--samples", "5", "--stall", "3"}), home + "/work",
          {"KORVALEN_DRIVES=L=" + home + "/from;N=" + rig->mount()});
  ASSERT_TRUE(p.wait_until([&] { return largest_below(share) > 100'000; }, 30'000)) << p.dump();
  const std::string link = "ip -n " + client_namespace() + " link set kv-c ";
  ASSERT_EQ(std::system((link + "down").c_str()), 0);
  const bool failed = p.wait_for_text("Fault", 40'000);
  p.signal(SIGTERM);
  const std::optional<int> status = p.wait_exit(10'000);
  ASSERT_EQ(std::system((link + "up").c_str()), 0);
  EXPECT_TRUE(failed) << p.dump();
  ASSERT_TRUE(status) << "SIGTERM did not end the program\n" << p.dump();
  EXPECT_EQ(*status, 128 + SIGTERM) << p.dump();
  // The copy that could not be removed is named.
  EXPECT_TRUE(p.contains("Copy possibly left: N:\\cut\\")) << p.dump();
  // What the stuck copy does once the link is back is its own; it is waited for here, so
  // that the tests after this one have the link to themselves.
  EXPECT_TRUE(none_working_in(home + "/work"));
  std::filesystem::remove_all(share);
}

// A load file larger than the share holds (a client that reports more room than there
// is): the part written goes, and the share is not left full.
TEST(SmbShareFull, ALoadFileTheShareCannotHoldLeavesNothingThere) {
  if (std::string why = rig_unavailable(); !why.empty()) GTEST_SKIP() << why;
  if (built_kind() == ShareKind::sshfs) GTEST_SKIP() << "an SMB case";
  NetRig rig(rig_name("kr-share") + "-16", {}, 1, built_kind());
  rig.set_export_size_mib(16);
  if (std::string why = rig.up("1gbit"); !why.empty()) GTEST_SKIP() << why;
  const std::string home = rig.local_dir() + "/full";
  std::filesystem::create_directories(home);
  const Finished f = run_program({KR_KRPROG, "--run", "--from", "S:\\", "--read-only", "--size",
                                  "20000000B", "--samples", "1"},
                                 {"KORVALEN_DRIVES=S=" + rig.mount()}, 120, home);
  EXPECT_NE(f.exit_code, 0) << f.output;
  std::vector<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(rig.export_dir()))
    if (e.path().filename().string().starts_with("}@")) left.push_back(e.path().string());
  EXPECT_EQ(left, std::vector<std::string>{}) << f.output;
  std::printf("%s, a 20,000,000-byte load file on a 16 MiB share: %s\n", kind_name(built_kind()),
              last_line(f.output).c_str());
}

TEST_F(SmbShare, SmbclientsOwnRateIsWhatTheTesterMeasures) {
  const std::string home = rig->local_dir() + "/smbclient";
  std::filesystem::create_directories(home);
  std::filesystem::create_directories(rig->export_dir() + "/smbclient");
  int64_t taken = 0;
  const double etr = tester_run(home, "N:\\smbclient\\", &taken).w_etr;
  ASSERT_EQ(taken, samples);
  ASSERT_TRUE(write_test_file(rig->local_dir() + "/put.bin", load_size));
  const double put = smbclient_rate("put put.bin smbclient/put.bin");
  const double get = smbclient_rate("get smbclient/put.bin got.bin");
  std::filesystem::remove(rig->local_dir() + "/got.bin");
  std::filesystem::remove(rig->export_dir() + "/smbclient/put.bin");
  std::printf("%s: tester %.1f KiB/s, smbclient put %.1f and get %.1f kb/s, link %.1f KiB/s\n",
              kind_name(built_kind()), etr, put, get,
              static_cast<double>(rig->rate_bps()) / 1024.0);
  RecordProperty("tester_kib_s", std::to_string(etr));
  RecordProperty("smbclient_put_kib_s", std::to_string(put));
  RecordProperty("smbclient_get_kib_s", std::to_string(get));
  // smbclient times only its transfer; the tester's copy holds its open, flush and close.
  EXPECT_GT(put, 0);
  EXPECT_NEAR(etr / put, 1.0, 0.25) << "tester " << etr << ", smbclient put " << put;
  EXPECT_TRUE(std::filesystem::is_empty(rig->export_dir() + "/smbclient"));
}

}  // namespace
}  // namespace kr::share
