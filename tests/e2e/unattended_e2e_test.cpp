// krprog --run and krload --run as real processes: stdout and stderr apart, exit statuses,
// the signals that end them the orderly way, progress only on a terminal, the lock.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/results_record.h"
#include "platform/records/record_file.h"
#include "tests/support/pty.h"
#include "tests/support/temp_dir.h"

// Starts the built programs as child processes in a temporary tree and judges them by exit status,
// captured output and the files left behind. Unattended makes the tree, maps drive letters F and T
// onto two of its directories and hands out a Spawned for a run. Runs made by start share the same
// out and err files, so one has to be waited for before the next begins. Tests that need a program
// in the middle of its work poll its output or its files first and then send the signal. The
// terminal case uses Pty in place of Spawned.
extern char** environ;

namespace kr::test {
namespace {

namespace fs = std::filesystem;

// A program started with stdin from /dev/null and stdout and stderr each into a file.
class Spawned {
 public:
  // stdout_fd, when given, is the program's stdout instead of the file out.
  Spawned(const std::vector<std::string>& argv, const fs::path& cwd,
          const std::vector<std::string>& env, const fs::path& out, const fs::path& err,
          int stdout_fd = -1) {
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    if (stdout_fd >= 0)
      posix_spawn_file_actions_adddup2(&fa, stdout_fd, 1);
    else
      posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addchdir_np(&fa, cwd.c_str());
    std::vector<std::string> envs;
    for (char** e = environ; *e != nullptr; ++e) envs.emplace_back(*e);
    envs.insert(envs.end(), env.begin(), env.end());
    envs.push_back("LSAN_OPTIONS=suppressions=" KR_LSAN_SUPPRESSIONS ":print_suppressions=0");
    std::vector<std::string> args = argv;
    std::vector<char*> a, e;
    for (std::string& s : args) a.push_back(s.data());
    a.push_back(nullptr);
    for (std::string& s : envs) e.push_back(s.data());
    e.push_back(nullptr);
    if (posix_spawn(&pid_, a[0], &fa, nullptr, a.data(), e.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&fa);
  }
  ~Spawned() {
    if (pid_ > 0 && !status_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  // The exit status (128 + the signal that ended it), or nothing within the time.
  std::optional<int> wait(int timeout_ms = 20000) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (!status_ && std::chrono::steady_clock::now() < until) {
      int ws = 0;
      if (waitpid(pid_, &ws, WNOHANG) == pid_)
        status_ = WIFEXITED(ws) ? WEXITSTATUS(ws) : 128 + WTERMSIG(ws);
      else
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return status_;
  }
  void signal(int sig) { kill(pid_, sig); }
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
};

class Unattended : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* d : {"work", "work2", "from", "to"}) fs::create_directory(dir.path() / d);
  }
  std::string drives() const {
    return "KORVALEN_DRIVES=F=" + (dir.path() / "from").string() +
           ";T=" + (dir.path() / "to").string();
  }
  // In p = start(...) the new child starts, and truncates out and err, before the old Spawned is
  // destroyed. The old run must therefore be finished, and its output read, by then.
  std::unique_ptr<Spawned> start(std::vector<std::string> argv, const char* work = "work") {
    return std::make_unique<Spawned>(argv, dir.path() / work, std::vector<std::string>{drives()},
                                     dir.path() / "out", dir.path() / "err");
  }
  // A missing file and an empty one both read as an empty string.
  std::string read(const std::string& rel) const {
    std::ifstream in(dir.path() / rel, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  std::vector<std::string> load_files() const {
    std::vector<std::string> found;
    // The search takes in from and to as well as the working directories, so a copy left at either
    // location shows up. The order is the file system's, so only lists of at most one name are
    // compared by value.
    for (const auto& e : fs::recursive_directory_iterator(dir.path()))
      if (e.path().filename().string().rfind("}@", 0) == 0)
        found.push_back(fs::relative(e.path(), dir.path()).string());
    return found;
  }
  bool wait_for_output(const std::string& text, int timeout_ms = 15000) const {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (std::chrono::steady_clock::now() < until) {
      if (read("out").find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }
  static size_t lines_in(const std::string& s) {
    return static_cast<size_t>(std::count(s.begin(), s.end(), '\n'));
  }
  TempDir dir;
};

TEST_F(Unattended, HelpAndVersionSayWhatTheyShouldAndABadOptionIsStatusTwo) {
  auto p = start({KR_KRPROG, "--help"});
  EXPECT_EQ(p->wait(), 0);
  const std::string help = read("out");
  for (const char* o :
       {"--run", "--json", "--save NAME", "--from LOCATION", "--to LOCATION", "--size SIZE",
        "--samples N", "--every SECONDS", "--vary", "--read-only", "--both-ways", "--files N",
        "--at HH:MM", "--until HH:MM", "--below KBS", "--count N", "--help", "--version"})
    EXPECT_NE(help.find(o), std::string::npos) << o;
  p = start({KR_KRLOAD, "--help"});
  EXPECT_EQ(p->wait(), 0);
  for (const char* o : {"--continuous", "--for DURATION", "--verbose", "--run"})
    EXPECT_NE(read("out").find(o), std::string::npos) << o;
  EXPECT_EQ(read("out").find("--below"), std::string::npos);
  p = start({KR_KRPROG, "--version"});
  EXPECT_EQ(p->wait(), 0);
  EXPECT_EQ(read("out"), "krprog (Korvalen) 1.0\n");
  p = start({KR_KRPROG, "--run", "--every", "7"});
  EXPECT_EQ(p->wait(), 2);
  // A value a rule refuses is one line that says the rule; a word of no option points to
  // --help.
  EXPECT_EQ(read("err"),
            "krprog: --every 7: the seconds are one of 0 5 10 15 30 60 120 300 600 900\n");
  p = start({KR_KRPROG, "--run", "--evry", "7"});
  EXPECT_EQ(p->wait(), 2);
  EXPECT_EQ(read("err"), "krprog: unknown option --evry\nTry 'krprog --help'.\n");
  const struct {
    std::vector<std::string> args;
    std::string err;
  } refused[] = {
      {{KR_KRPROG, "--run", "--vary", "--steady"},
       "krprog: --vary and --steady do not go together\n"},
      {{KR_KRPROG, "--run", "--samples", "0"}, "krprog: --samples 0: from 1 to 32767 samples\n"},
      {{KR_KRPROG, "--run", "--size", "0B"},
       "krprog: --size 0B: a load file of 0 bytes measures nothing\n"},
      {{KR_KRPROG, "--run", "--samples", "2", "--samples", "3"},
       "krprog: --samples is given twice\n"},
      {{KR_KRPROG, "--run", "--save", "a\x1b]0;x\x07\n"},
       "krprog: --save a\\e]0;x\\x07\\n: not UTF-8 text, or a character the screen's code page "
       "437 lacks\n"},
      {{KR_KRLOAD, "--run", "--size", "64"},
       "krload: a run needs --samples N, --continuous or --for DURATION: without one it copies "
       "nothing\n"},
  };
  for (const auto& r : refused) {
    p = start(r.args);
    EXPECT_EQ(p->wait(), 2) << r.err;
    EXPECT_EQ(read("err"), r.err);
  }
  EXPECT_FALSE(fs::exists(dir.path() / "work/krconfig.dat"));
}

// Lines on stdout as the samples come, nothing on stderr that is no terminal; a rule's
// refusal is one line there and status 2.
TEST_F(Unattended, SamplesGoToStdoutAndARefusalIsOneLineOnStderr) {
  auto p = start(
      {KR_KRPROG, "--run", "--from", "F:\\", "--to", "T:\\", "--size", "64", "--samples", "3"});
  EXPECT_EQ(p->wait(), 0);
  const std::string out = read("out");
  EXPECT_EQ(
      out.rfind("record,start,finish,seconds,kbytes_per_second,bytes,failed,direction\n1,", 0), 0u)
      << out;
  EXPECT_EQ(lines_in(out), 4u);
  EXPECT_EQ(read("err"), "");
  p = start({KR_KRPROG, "--run", "--json", "--samples", "2", "--both-ways", "--files", "2"});
  EXPECT_EQ(p->wait(), 2);
  EXPECT_EQ(read("err"),
            "krprog: 10: Cannot run \"Multi-File\" in \"Bi-Directional\" mode. Change --files 0 or "
            "--one-way.\n");
  EXPECT_EQ(read("out"), "");
  EXPECT_EQ(load_files(), std::vector<std::string>{"work/}@64kb.llf"});
}

// SIGINT, SIGTERM and SIGHUP while the run waits between samples: the samples taken are
// on disk and in the output with the summary, the copies are gone, and the program ends
// by the signal.
TEST_F(Unattended, ASignalEndsTheRunTheOrderlyWay) {
  for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
    auto p = start({KR_KRPROG, "--run", "--json", "--from", "F:\\", "--to", "T:\\", "--size", "16",
                    "--samples", "4", "--every", "30"});
    ASSERT_TRUE(wait_for_output("\"record\":1,")) << read("err");
    p->signal(sig);
    EXPECT_EQ(p->wait(), 128 + sig) << sig;
    const std::string out = read("out");
    EXPECT_EQ(lines_in(out), 2u) << out;
    EXPECT_NE(out.find("{\"type\":\"summary\",\"schema\":1,\"samples\":1,\"failed\":0,"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("\"completed\":false"), std::string::npos) << out;
    RecordFile results((dir.path() / "work/korvalen.dat").string(), app::sno_format());
    ASSERT_TRUE(results.open() || results.error() == err::rebuild_keys) << results.error_text();
    EXPECT_EQ(results.records(), 1) << sig;
    EXPECT_EQ(load_files(), std::vector<std::string>{"work/}@16kb.llf"}) << sig;
  }
}

// A reader that is gone before the first line (| head that has its lines) ends the run the
// orderly way: status 0, nothing on stderr, the sample taken stored, the copies gone.
TEST_F(Unattended, AClosedStdoutEndsTheRunWithStatusZeroAndNoWord) {
  int pipe_fds[2];
  ASSERT_EQ(pipe(pipe_fds), 0);
  ::close(pipe_fds[0]);
  Spawned p({KR_KRPROG, "--run", "--json", "--from", "F:\\", "--to", "T:\\", "--size", "1",
             "--samples", "5", "--every", "0"},
            dir.path() / "work", {drives()}, dir.path() / "out", dir.path() / "err", pipe_fds[1]);
  ::close(pipe_fds[1]);
  EXPECT_EQ(p.wait(), 0);
  EXPECT_EQ(read("err"), "");
  RecordFile results((dir.path() / "work/korvalen.dat").string(), app::sno_format());
  ASSERT_TRUE(results.open() || results.error() == err::rebuild_keys) << results.error_text();
  EXPECT_EQ(results.records(), 1);
  EXPECT_EQ(load_files(), std::vector<std::string>{"work/}@1kb.llf"});
}

TEST_F(Unattended, ASecondTesterInTheDirectoryGetsFilesInUse) {
  auto first = start({KR_KRPROG, "--run", "--from", "F:\\", "--to", "T:\\", "--size", "1",
                      "--samples", "2", "--every", "30"});
  ASSERT_TRUE(wait_for_output("\n1,"));
  Spawned second({KR_KRPROG, "--run", "--samples", "1"}, dir.path() / "work", {drives()},
                 dir.path() / "out2", dir.path() / "err2");
  EXPECT_EQ(second.wait(), 2);
  EXPECT_EQ(read("err2"), "krprog: Cannot open korvalen - Error: Files In Use\n");
  EXPECT_EQ(read("out2"), "");
  first->signal(SIGTERM);
  EXPECT_EQ(first->wait(), 128 + SIGTERM);
}

// On a terminal the progress line is drawn in place on stderr: the sample, its E.T.R. and
// the time left.
TEST_F(Unattended, ProgressShowsOnlyWhereStderrIsATerminal) {
  Pty pty;
  pty.start({KR_KRPROG, "--run", "--json", "--from", "F:\\", "--to", "T:\\", "--size", "2",
             "--samples", "3", "--every", "30"},
            (dir.path() / "work").string(), {drives()});
  ASSERT_TRUE(pty.wait_for_text("sample 1 of 3, E.T.R. ")) << pty.dump();
  // Two samples to come, each after its 30 s.
  ASSERT_TRUE(pty.wait_for_text(" KB/s, 0:01:00 left")) << pty.dump();
  pty.signal(SIGTERM);
  EXPECT_EQ(pty.wait_exit(), 128 + SIGTERM);
  // With stderr a file the same run writes no progress at all.
  auto p = start({KR_KRPROG, "--run", "--samples", "2", "--every", "0"});
  EXPECT_EQ(p->wait(), 0);
  EXPECT_EQ(read("err"), "");
}

// krload: --for ends it with status 0, a signal by that signal; either way its load file
// and its copies are gone.
TEST_F(Unattended, KrloadEndsByItsTimeOrASignalAndLeavesNoLoadFile) {
  const auto began = std::chrono::steady_clock::now();
  // --for alone means Continuous.
  auto p = start({KR_KRLOAD, "--run", "--from", "F:\\", "--to", "T:\\", "--size", "64", "--for",
                  "1s", "--verbose"});
  EXPECT_EQ(p->wait(), 0) << read("err");
  const double took =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  EXPECT_LT(took, 10.0);
  EXPECT_EQ(read("err").rfind("krload: in all ", 0), 0u) << read("err");
  EXPECT_EQ(read("err").find("krload: in all 0 copies"), std::string::npos) << read("err");
  EXPECT_EQ(load_files(), std::vector<std::string>{});
  for (const int sig : {SIGTERM, SIGHUP, SIGINT}) {
    p = start({KR_KRLOAD, "--run", "--from", "F:\\", "--to", "T:\\", "--size", "64", "--continuous",
               "--every", "5"},
              "work2");
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (load_files().size() < 3 && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(load_files().size(), 3u);  // the load file and its two copies
    p->signal(sig);
    EXPECT_EQ(p->wait(), 128 + sig);
    EXPECT_EQ(load_files(), std::vector<std::string>{}) << sig;
  }
}

// krload --for with copies that fail (the To location goes away during the run): the time
// still ends it, its status says copies failed, and stderr has a line a second at most.
TEST_F(Unattended, KrloadForWithFailingCopiesEndsByItsTimeWithStatusOne) {
  auto p = start({KR_KRLOAD, "--run", "--from", "F:\\", "--to", "T:\\", "--size", "1",
                  "--continuous", "--for", "3s"});
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  while (load_files().size() < 3 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_EQ(load_files().size(), 3u);  // the load file and its two copies: copies go through
  fs::rename(dir.path() / "to", dir.path() / "gone");
  EXPECT_EQ(p->wait(), 1) << read("err");
  const std::string err = read("err");
  EXPECT_NE(err.find("copies failed: Path Not Found\n"), std::string::npos) << err;
  // One line a second of the run at most, and the first failure's own.
  EXPECT_LE(lines_in(err), 5u) << err;
}

}  // namespace
}  // namespace kr::test
