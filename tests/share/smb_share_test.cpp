// What only an SMB server shows: smbclient's own rate over the same link, for the table of
// docs/performance.md. On an sshfs share these cases skip.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/share/share_fixture.h"
#include "tests/share/yardstick.h"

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
};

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
