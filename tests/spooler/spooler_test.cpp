// Jobs through a real CUPS scheduler, started once for these tests on a private port and
// spool directory: a queue whose device is a file, and the job's bytes compared with what
// the kit made. A raw job runs no filter, and cupsd's own file: device writes only the
// output of filters, so the queue's device is a small backend of the test that copies the
// job into a file.
#include <arpa/inet.h>
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "platform/graphics/pixel_render.h"
#include "platform/graphics/postscript.h"
#include "platform/graphics/print_raster.h"
#include "platform/print/kit_print.h"
#include "testbed/kit_screens.h"
#include "tests/support/temp_dir.h"

namespace kr::gk {
namespace {

namespace fs = std::filesystem;

// Speaks cupsd's backend interface: with no argument it lists its device, and otherwise the sixth
// argument, when given, names the job's file, with standard input used when it is absent. The
// bytes go to a .part file that is then renamed, so a .prn that exists is a whole one, which
// job_file relies on.
constexpr const char* backend = R"(#!/bin/sh
[ $# -eq 0 ] && { echo 'file tofile "Unknown" "A file"'; exit 0; }
out="${DEVICE_URI#tofile:}"
if [ -n "$6" ]; then cat "$6" > "$out.part"; else cat > "$out.part"; fi
mv "$out.part" "$out"
)";

// execv searches no PATH, so the first argument must be a full path. Gives the program's exit
// code, 127 when it could not be started, -1 when a signal ended it.
int run(const std::vector<std::string>& args) {
  const pid_t pid = fork();
  if (pid == 0) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    // _exit, so that the forked copy neither flushes the parent's buffered output a second time
    // nor runs its exit handlers.
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// sin_port stays zero, so bind lets the kernel choose a port and getsockname reads it back. The
// socket is closed before returning so that cupsd can bind that port itself.
int free_port() {
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t n = sizeof a;
  bind(s, reinterpret_cast<sockaddr*>(&a), n);
  getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
  close(s);
  return ntohs(a.sin_port);
}

bool answers(int port) {
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(uint16_t(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool ok = connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  close(s);
  return ok;
}

// A file that cannot be opened reads as an empty string, so a job that never arrived shows up as a
// failed comparison.
std::string read_all(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// One cupsd serves the whole suite, so its state is static. Whatever keeps it from being set up is
// put in why_not, and SetUp then skips each test with that text.
class Spooler : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (access("/usr/sbin/cupsd", X_OK) != 0) {
      why_not = "cupsd is not installed (Debian's cups; scripts/install-deps.sh)";
      return;
    }
    dir = new test::TempDir;
    root = dir->path().string();
    fs::permissions(root, fs::perms::all);  // the backend runs as the spooler's user
    for (const char* d : {"spool", "cache", "state", "tmp", "log", "out", "bin/backend"})
      fs::create_directories(root + "/" + d);
    // Creating the .part file and renaming it both need write permission on the directory itself.
    fs::permissions(root + "/out", fs::perms::all);
    fs::permissions(root + "/tmp", fs::perms::all);
    // ServerBin below points at this bin directory, so cupsd looks here for all its helpers: the
    // installed ones come in by links, while backend is a real directory that holds only tofile.
    for (const char* d : {"filter", "daemon", "notifier", "cgi-bin", "monitor", "driver"})
      fs::create_directory_symlink(std::string("/usr/lib/cups/") + d, root + "/bin/" + d);
    std::ofstream(root + "/bin/backend/tofile") << backend;
    // cupsd runs a backend as root when others may not execute it; with 0755 it runs as the
    // spooler's user.
    fs::permissions(root + "/bin/backend/tofile", fs::perms(0755));
    port = free_port();
    std::ofstream(root + "/cupsd.conf")
        << "Listen 127.0.0.1:" << port
        << "\nLogLevel warn\nDefaultAuthType None\nWebInterface No\nBrowsing Off\n"
           "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n";
    std::ofstream(root + "/cups-files.conf")
        << "FileDevice Yes\nServerRoot " << root << "\nRequestRoot " << root << "/spool\nCacheDir "
        << root << "/cache\nStateDir " << root << "/state\nTempDir " << root << "/tmp\nErrorLog "
        << root << "/log/error_log\nAccessLog " << root << "/log/access_log\nPageLog " << root
        << "/log/page_log\nServerBin " << root << "/bin\nDataDir /usr/share/cups\n";
    // -f keeps cupsd in the foreground, so this pid stays the scheduler's own, for
    // TearDownTestSuite to signal and wait for.
    cupsd = fork();
    if (cupsd == 0) {
      execl("/usr/sbin/cupsd", "cupsd", "-f", "-c", (root + "/cupsd.conf").c_str(), "-s",
            (root + "/cups-files.conf").c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    // At most 100 waits of 100 ms, ten seconds in all.
    for (int i = 0; i < 100 && !answers(port); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (!answers(port)) {
      why_not = "cupsd did not start: " + read_all(root + "/log/error_log");
      return;
    }
    server = "127.0.0.1:" + std::to_string(port);
    setenv("CUPS_SERVER", server.c_str(), 1);
    cupsSetServer(nullptr);  // read CUPS_SERVER again
    // -E after -p enables the queue and lets it accept jobs. For lab the device is tofile:
    // followed by root/out/lab.prn, and the backend strips the scheme to get its path.
    for (const char* q : {"office", "lab"})
      if (run({"/usr/sbin/lpadmin", "-h", server, "-p", q, "-E", "-v",
               std::string("tofile:") + root + "/out/" + q + ".prn"}) != 0)
        why_not = std::string("lpadmin could not add the queue ") + q;
    run({"/usr/sbin/lpadmin", "-h", server, "-d", "office"});
  }
  // Runs after an early return of the set-up too: cupsd is then still -1, and the test for > 0
  // matters because kill with -1 would signal every process it may. cupsd is waited for before its
  // directory goes.
  static void TearDownTestSuite() {
    if (cupsd > 0) {
      kill(cupsd, SIGTERM);
      waitpid(cupsd, nullptr, 0);
    }
    delete dir;
    unsetenv("CUPS_SERVER");
    cupsSetServer(nullptr);
  }
  void SetUp() override {
    if (!why_not.empty()) GTEST_SKIP() << why_not;
  }
  // The file a queue's job lands in, once the job is done.
  static std::string job_file(const std::string& queue) {
    const std::string p = root + "/out/" + queue + ".prn";
    for (int i = 0; i < 100 && !fs::exists(p); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Removed once read, so that the next job on this queue is waited for and not mistaken for
    // this one.
    std::string bytes = read_all(p);
    fs::remove(p);
    return bytes;
  }
  static std::string last_title(const std::string& queue) {
    cups_job_t* jobs = nullptr;
    // Asks for finished jobs as well, since the job is usually complete by the time its title is
    // looked up.
    const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.c_str(), 0, CUPS_WHICHJOBS_ALL);
    std::string title = n > 0 ? jobs[n - 1].title : "";
    cupsFreeJobs(n, jobs);
    return title;
  }

  static inline test::TempDir* dir = nullptr;
  static inline std::string root, server, why_not;
  static inline int port = 0;
  static inline pid_t cupsd = -1;
};

Kit printed() {
  Kit kit;
  test::open_graph_screen(kit);
  for (int n = 1; n <= 30; ++n) test::show_sample(kit, n, n * 3);
  return kit;
}

// The expected bytes are encoded here straight from the kit's list, so any filter that touched the
// job would show.
TEST_F(Spooler, PclGoesRawToTheMappedQueueByteForByte) {
  Kit kit = printed();
  const print::PortSetting ports = print::ports_from_env("LPT2=lab");
  PrintJob job;
  job.ports = &ports;
  job.title = "Korvalen graph RUN1";
  PRNDEV(kit, job, 0, 2);
  ASSERT_TRUE(PRINTPCL(kit, job, 38, 200, 200, 75).ok());
  EXPECT_EQ(job_file("lab"), encode_pcl(render_pixels(kit.list, 0), 200));
  EXPECT_EQ(last_title("lab"), "Korvalen graph RUN1");
}

// No ports are set, so the job must reach office, made the default by lpadmin -d. The file is read
// once, after both calls, and must equal a single encoding of the list with the title in it.
TEST_F(Spooler, PostScriptGoesToTheDefaultDestinationWhenLpt1IsNotMapped) {
  Kit kit = printed();
  PrintJob job;
  job.title = "Korvalen graph korvalen.dat";
  PRNDEV(kit, job, 0, 1);
  ASSERT_TRUE(PRINTPS(kit, job, 1, 50, 75, 100, 133, 300).ok());
  ASSERT_TRUE(PRINTPS(kit, job, 3, 75, 85, 100, 100, 300).ok());
  EXPECT_EQ(job_file("office"), encode_postscript(kit.list, paper_palette(), job.title));
}

TEST_F(Spooler, AQueueThatDoesNotExistFailsTheJobWithItsName) {
  Kit kit = printed();
  const print::PortSetting ports = print::ports_from_env("LPT1=nosuchqueue");
  PrintJob job;
  job.ports = &ports;
  PRNDEV(kit, job, 0, 1);
  const FileStatus s = PRINTSCRN(kit, job);
  EXPECT_FALSE(s.ok());
  EXPECT_NE(s.text.find("nosuchqueue"), std::string::npos) << s.text;
}

// Points the CUPS library at a port just released, where no scheduler listens. The suite's server
// is set again before the checks, so the tests that follow find it whatever these give.
TEST_F(Spooler, NoSchedulerAnsweringFailsTheJob) {
  Kit kit = printed();
  cupsSetServer(("127.0.0.1:" + std::to_string(free_port())).c_str());
  PrintJob job;
  PRNDEV(kit, job, 0, 1);
  const FileStatus s = PRINTPCL(kit, job, 38, 200, 200, 75);
  cupsSetServer(server.c_str());
  EXPECT_FALSE(s.ok());
  EXPECT_FALSE(s.text.empty());
}

}  // namespace
}  // namespace kr::gk
