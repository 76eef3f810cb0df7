// Jobs for a port delivered in a process of their own: what the process says comes back,
// and a port or server that holds the job never holds the caller, who cancels it, gives up
// on it after the patience, or leaves through the exit list with the process ended.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "platform/print/deliver.h"
#include "platform/print/job_process.h"
#include "platform/print/ports.h"
#include "tests/support/print_peers.h"

namespace kr::print {
namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

struct Ended {};

double seconds_since(Clock::time_point t0) {
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

// True once the time has passed since the first question.
std::function<bool()> after(milliseconds wait) {
  auto first = std::make_shared<std::optional<Clock::time_point>>();
  return [first, wait] {
    if (!*first) *first = Clock::now();
    return Clock::now() - **first >= wait;
  };
}

const std::string page(300'000, '\x55');

TEST(PrintJob, WhatTheJobsProcessReturnsComesBackAndAnEndWithoutResultSaysHow) {
  struct Case {
    std::function<FileStatus(const Progress&)> work;
    int code;
    std::string text;
  };
  const Case cases[] = {
      {[](const Progress&) { return FileStatus::success(); }, 0, ""},
      {[](const Progress&) { return FileStatus::of(err::access_denied); }, err::access_denied,
       "Access Denied"},
      {[](const Progress& p) {
         p("a stage");
         return FileStatus{err::write_fault, "two\nlines"};
       },
       err::write_fault, "two lines"},
      {[](const Progress&) -> FileStatus { ::_exit(3); }, err::write_fault,
       "the print job ended without a result (status 3)"},
      {[](const Progress&) -> FileStatus {
         ::kill(::getpid(), SIGKILL);
         ::pause();
         return {};
       },
       err::write_fault, "the print job ended by signal: Killed"},
  };
  for (const Case& c : cases) {
    const FileStatus s = run_watched(c.work, Watch{});
    EXPECT_EQ(s.code, c.code) << c.text;
    EXPECT_EQ(s.text, c.text);
  }
}

TEST(PrintJob, ASlowSerialPortIsCancelledAndLetGoAtOnce) {
  test::SlowPort port;
  ASSERT_FALSE(port.device().empty());
  Watch w;
  bool asked = false;
  const auto cancel_later = after(milliseconds(300));
  w.cancelled = [&] {
    asked = true;
    return port.taken() > 0 && cancel_later();
  };
  const Clock::time_point t0 = Clock::now();
  const FileStatus s =
      run_watched([&](const Progress& p) { return send_to_serial(port.device(), page, p); }, w);
  EXPECT_TRUE(asked);
  EXPECT_EQ(s.text, "cancelled");
  EXPECT_LT(seconds_since(t0), 2.0);
  EXPECT_TRUE(port.let_go(1000));  // the job's process holds the port no longer
  EXPECT_LT(port.taken(), page.size());
}

// The patience counts from the delivery's last word, not from its start: one that keeps
// saying it gets on is waited for, one that falls silent is given up with its stage.
TEST(PrintJob, TheJobIsGivenUpOnlyWhenItFallsSilentForThePatience) {
  struct Case {
    std::function<FileStatus(const Progress&)> work;
    std::string text;
  };
  const Case cases[] = {
      {[](const Progress& p) {
         for (int i = 0; i < 10; ++i) {
           p("serial port /dev/ttyS0");
           ::usleep(100'000);
         }
         return FileStatus::success();
       },
       ""},
      {[](const Progress& p) {
         p("print server example:631");
         ::sleep(5);
         return FileStatus::success();
       },
       "print server example:631 does not answer"},
  };
  for (const Case& c : cases) {
    Watch w;
    w.patience = milliseconds(500);
    const Clock::time_point t0 = Clock::now();
    EXPECT_EQ(run_watched(c.work, w).text, c.text);
    EXPECT_LT(seconds_since(t0), 2.0) << c.text;
  }
}

TEST(PrintJob, AServerThatNeverAnswersFailsAfterThePatienceSayingWhich) {
  test::SilentServer server;
  ASSERT_GT(server.port(), 0);
  const test::CupsServerSet set(server.address());
  Watch w;
  w.patience = milliseconds(500);
  const Clock::time_point t0 = Clock::now();
  const FileStatus s = run_watched(
      [&](const Progress& p) {
        return send_to_spooler(cups_library, "", page, DocFormat::raw, "t", p);
      },
      w);
  EXPECT_EQ(s.text, "print server " + server.address() + " does not answer");
  EXPECT_GE(seconds_since(t0), 0.5);
  EXPECT_LT(seconds_since(t0), 3.0);
  EXPECT_TRUE(server.client_gone(1000));
}

// A hang-up while the job waits: the exit list ends its process before the program goes.
TEST(PrintJob, EveryWayOutEndsTheJobsProcess) {
  test::SlowPort port;
  ExitList exits;
  exits.set_terminator([](int) { throw Ended{}; });
  bool listed = false;
  Watch w;
  w.exits = &exits;
  w.cancelled = [&] {
    listed = exits.has("print job");
    if (port.taken() > 0) exits.quit(1);
    return false;
  };
  EXPECT_THROW(
      run_watched([&](const Progress& p) { return send_to_serial(port.device(), page, p); }, w),
      Ended);
  EXPECT_TRUE(listed);
  EXPECT_FALSE(exits.has("print job"));
  EXPECT_TRUE(port.let_go(1000));
}

TEST(PrintJob, WithoutASchedulerOrItsLibraryTheJobSaysWhich) {
  const int closed = test::closed_port();
  struct Case {
    std::string library, server, text;
  };
  const Case cases[] = {
      {cups_library, "127.0.0.1:" + std::to_string(closed),
       "No print scheduler at 127.0.0.1:" + std::to_string(closed)},
      {cups_library, "/nonexistent/cups.sock", "No print scheduler at /nonexistent/cups.sock"},
      {"libkorvalen-no-such-print-library.so.2", "localhost",
       "The print library libkorvalen-no-such-print-library.so.2 is missing"},
  };
  for (const Case& c : cases) {
    const test::CupsServerSet set(c.server);
    const FileStatus s = run_watched(
        [&](const Progress& p) {
          return send_to_spooler(c.library, "", page, DocFormat::raw, "t", p);
        },
        Watch{});
    EXPECT_EQ(s.code, err::write_fault) << c.text;
    EXPECT_EQ(s.text, c.text);
  }
}

}  // namespace
}  // namespace kr::print
