// The system services: running another program, finding a command, random numbers, free
// memory under an address-space limit, and the orderly exit's list.
#include "platform/system/system.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/system/detached_work.h"
#include "platform/system/exit_list.h"
#include "platform/system/exit_request.h"
#include "platform/terminal/scripted_terminal.h"
#include "tests/support/dos_temp_tree.h"
#include "tests/support/no_thread_room.h"

namespace kr {
namespace {

TEST(RunProgram, PassesEachArgumentAsItIsAndHandsTheTerminalOverAroundIt) {
  test::TempTree t;
  ScriptedTerminal term;
  const std::string out = t.path("args");
  // Blanks, wildcards, quotes and dollars reach the program untouched: no shell parses them.
  const int status = run_program(term, {"/bin/sh", "-c", "printf '%s|' \"$@\" > \"$0\"; exit 7",
                                        out, "a b", "*.*", "'q'", "$HOME", ""});
  EXPECT_EQ(status, 7);
  EXPECT_EQ(t.read("args"), "a b|*.*|'q'|$HOME||");
  EXPECT_EQ(term.suspends(), 1);
  EXPECT_EQ(term.resumes(), 1);
}

TEST(RunProgram, AProgramThatCannotStartIsMinusOne) {
  ScriptedTerminal term;
  struct Case {
    std::vector<std::string> argv;
    int status;
  } cases[] = {
      {{"/bin/sh", "-c", "exit 127"}, 127},  // ended with 127: that is its status
      {{"/no/such/program"}, -1},
      {{"kr-no-such-command-anywhere"}, -1},
      {{"/bin/sh", "-c", "kill -TERM $$"}, -1},  // ended by a signal
      {{}, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(run_program(term, c.argv), c.status) << (c.argv.empty() ? "" : c.argv.back());
  EXPECT_EQ(term.suspends(), term.resumes());
}

extern "C" void note_term(int) {
  note_exit_request();
}

// Whether process pid has ended (gone, or a zombie nobody reaped yet).
bool ended(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t paren = stat.rfind(')');
  return paren == std::string::npos || stat.substr(paren + 2, 1) == "Z";
}

// A program that hangs does not hold a request to end: the request comes from the program
// itself (a real SIGTERM to this process) while it waits for a sleep it started. Its process
// group gets SIGTERM, and SIGKILL when it ignores that: neither it nor its sleep goes on,
// and the request stays for the orderly exit.
TEST(RunProgram, ARequestToEndEndsTheProgramAndItsGroup) {
  struct Case {
    const char* what;
    const char* script;  // $0: the marker it writes when it was let finish; $1: the sleep's pid
  } cases[] = {
      {"ends on SIGTERM",
       "sleep 30 & echo $! > \"$1\"; kill -TERM $PPID; wait; echo late > \"$0\""},
      {"ignores SIGTERM",
       "trap '' TERM; sleep 30 & echo $! > \"$1\"; kill -TERM $PPID; wait; echo late > \"$0\""},
  };
  struct sigaction ours {
  }, old{};
  ours.sa_handler = note_term;
  sigemptyset(&ours.sa_mask);
  ASSERT_EQ(::sigaction(SIGTERM, &ours, &old), 0);
  for (const Case& c : cases) {
    test::TempTree t;
    ScriptedTerminal term;
    set_exit_requested_for_test(false);
    EXPECT_EQ(run_program(term, {"/bin/sh", "-c", c.script, t.path("marker"), t.path("pid")}), -1)
        << c.what;
    EXPECT_TRUE(exit_requested()) << c.what;
    EXPECT_EQ(term.resumes(), 1) << c.what;
    EXPECT_FALSE(std::filesystem::exists(t.path("marker"))) << c.what;
    const pid_t sleeper = std::stoi(t.read("pid"));
    for (int i = 0; i < 200 && !ended(sleeper); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(ended(sleeper)) << c.what;
    if (!ended(sleeper)) ::kill(sleeper, SIGKILL);
  }
  set_exit_requested_for_test(false);
  ::sigaction(SIGTERM, &old, nullptr);
}

// Sets an environment variable for one test and puts the old value back.
class EnvGuard {
 public:
  EnvGuard(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value.c_str(), 1);
  }
  EnvGuard(const EnvGuard&) = delete;
  EnvGuard& operator=(const EnvGuard&) = delete;
  ~EnvGuard() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(FindCommand, LooksInTheCurrentDirectoryFirstThenOnPath) {
  test::TempTree t;
  t.dir("here");
  t.dir("bin");
  t.file("bin/kr_proc.bat", "exit 0\n");
  t.file("bin/only_on_path", "exit 0\n");
  t.file("here/kr_proc.bat", "exit 0\n");
  test::CwdGuard cd(t.path("here"));
  EnvGuard path("PATH", "/nonexistent:" + t.path("bin"));
  EXPECT_EQ(find_command("kr_proc.bat"), "./kr_proc.bat");
  EXPECT_EQ(find_command("only_on_path"), t.path("bin/only_on_path"));
  EXPECT_EQ(find_command(t.path("bin/kr_proc.bat")), t.path("bin/kr_proc.bat"));
  EXPECT_EQ(find_command("missing"), "");
  EXPECT_EQ(find_command("bin"), "");  // a directory is no command
}

TEST(Random, StaysInItsRangeAndReachesBothEnds) {
  SystemRandom r;
  std::set<int> seen;
  for (int i = 0; i < 400; ++i) {
    const int v = r.between(-1, 2);
    ASSERT_GE(v, -1);
    ASSERT_LE(v, 2);
    seen.insert(v);
  }
  EXPECT_EQ(seen, (std::set<int>{-1, 0, 1, 2}));
  EXPECT_EQ(r.between(5, 5), 5);
  EXPECT_EQ(r.between(5, 2), 5);  // an empty range gives its start, never undefined behaviour

  ScriptedRandom fixed({7, -3, 2});
  std::vector<int> got;
  for (int i = 0; i < 4; ++i) got.push_back(fixed.between(0, 5));
  EXPECT_EQ(got, (std::vector<int>{5, 0, 2, 5}));  // in turn, held to the range
}

TEST(SystemMemory, IsNoMoreThanTheHeadroomUnderTheAddressSpaceLimit) {
  // The limit is set in a child, so the test process keeps its own.
  constexpr uint64_t headroom = 256u << 20;
  int pipe_fds[2];
  ASSERT_EQ(::pipe(pipe_fds), 0);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    const rlimit lim{test::virtual_size() + headroom, RLIM_INFINITY};
    uint64_t free = 0;
    if (::setrlimit(RLIMIT_AS, &lim) == 0) free = SystemMemory().free_bytes();
    (void)!::write(pipe_fds[1], &free, sizeof free);
    ::_exit(0);
  }
  ::close(pipe_fds[1]);
  uint64_t free = 0;
  EXPECT_EQ(::read(pipe_fds[0], &free, sizeof free), static_cast<ssize_t>(sizeof free));
  ::close(pipe_fds[0]);
  ::waitpid(pid, nullptr, 0);
  EXPECT_LE(free, headroom);
  EXPECT_GT(free, headroom / 2);  // what the child used meanwhile is small
  EXPECT_GT(SystemMemory().free_bytes(), 0u);
}

TEST(ExitList, RunsEachActionOnceNewestFirst) {
  ExitList exits;
  std::string order;
  exits.add("flush", [&] { order += "f"; });
  exits.add("copies", [&] { order += "c"; });
  exits.add("terminal", [&] { order += "t"; });
  exits.add("flush", [&] { order += "F"; });  // replaces, and now comes first
  exits.remove("copies");
  EXPECT_TRUE(exits.has("terminal"));
  EXPECT_FALSE(exits.has("copies"));
  exits.run_all();
  EXPECT_EQ(order, "Ft");
  exits.run_all();
  EXPECT_EQ(order, "Ft");
  EXPECT_FALSE(exits.has("flush"));
}

// Whichever way a scope is left, its guard's action runs exactly once and leaves the list.
TEST(ExitGuard, RunsOnceByRunByTheExitOrByLeavingTheScope) {
  enum class Way { run_then_leave, exit_then_leave, leave, exception };
  for (Way way : {Way::run_then_leave, Way::exit_then_leave, Way::leave, Way::exception}) {
    ExitList exits;
    int runs = 0;
    try {
      ExitGuard guard(exits, "run", [&] { ++runs; });
      EXPECT_TRUE(exits.has("run"));
      if (way == Way::run_then_leave) guard.run(), guard.run();
      if (way == Way::exit_then_leave) exits.run_all();
      if (way == Way::exception) throw std::runtime_error("restart");
      EXPECT_EQ(runs, way == Way::leave ? 0 : 1);
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(runs, 1) << static_cast<int>(way);
    EXPECT_FALSE(exits.has("run"));
    exits.run_all();
    EXPECT_EQ(runs, 1) << static_cast<int>(way);
  }
}

// Work that does not come back is left behind once the waiting stops, and finishes by itself.
TEST(DetachedWork, WaitsForWorkThatEndsAndLeavesWorkThatHangs) {
  std::atomic<int> done{0};
  EXPECT_EQ(run_detached([&] { done = 1; }, [] { return true; }),
            Detached::done);  // done before any look
  EXPECT_EQ(done, 1);

  auto release = std::make_shared<std::promise<void>>();
  auto finished = std::make_shared<std::atomic<bool>>(false);
  std::shared_future<void> go = release->get_future().share();
  int looks = 0;
  EXPECT_EQ(run_detached(
                [go, finished] {
                  go.wait();
                  *finished = true;
                },
                [&] { return ++looks == 3; }),
            Detached::left);
  EXPECT_EQ(looks, 3);
  EXPECT_FALSE(*finished);
  release->set_value();
  for (int i = 0; i < 1000 && !*finished; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_TRUE(*finished);

  auto hold = std::make_shared<std::promise<void>>();
  std::shared_future<void> never = hold->get_future().share();
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(run_within([never] { never.wait(); }, std::chrono::milliseconds(120)));
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(120));
  hold->set_value();
}

// Under an address-space limit with no room for a thread's stack, work that needs a thread
// is not started (and nothing throws); work that may run here instead runs here.
TEST(DetachedWork, NoRoomForAThreadIsToldNotThrown) {
  const std::string report = test::without_thread_room([] {
    bool ran = false, here = false;
    const Detached d = run_detached([&] { ran = true; }, [] { return false; });
    std::string r = d == Detached::not_started ? "not started" : "started";
    if (ran) r += ", ran";
    if (run_within([&] { here = true; }, std::chrono::seconds(1)) && here) r += ", here";
    return r;
  });
  EXPECT_EQ(report, "not started, here");
}

}  // namespace
}  // namespace kr
