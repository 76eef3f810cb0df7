#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <thread>

#include "core/updconfig.h"
#include "platform/system/exit_request.h"
#include "results/save_as.h"
#include "run/do_it.h"
#include "run/graph_run.h"
#include "tests/support/no_thread_room.h"
#include "tests/support/run_fixture.h"
#include "tests/support/small_disk.h"

namespace kr::app {
namespace {

// Sets or clears the immutable flag of a file or directory: not even root creates a file in
// an immutable directory, so it stands for a location that became read-only.
bool set_immutable(const std::string& host, bool on) {
  const int fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  int flags = 0;
  bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
  ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  ::close(fd);
  return ok;
}

class RunFailure : public test::RunTest {
 protected:
  void TearDown() override {
    set_immutable(path("to"), false);  // whatever a failed test left, the tree goes
    RunTest::TearDown();
  }
  // Enter for each stop box, and what the first one showed.
  void confirm_boxes(int n) {
    for (int i = 0; i < n; ++i) {
      term.pause_ms(10).then([this] {
        if (box.empty()) box = text(12, 27, 27);
      });
      term.keys({key::Enter});
    }
  }
  std::string box;

  // A three-sample run whose To location fails during the second sample (fail runs before
  // its leg, mend before the third): the fault is reported, and no record is lost.
  void expect_one_failed_sample(const std::function<void()>& fail,
                                const std::function<void()>& mend) {
    configure({.iterations = 3});
    copier->real = true;
    copier->before = [&](size_t leg) {
      if (leg == 1) fail();
      if (leg == 2) mend();
    };
    confirm_boxes(1);
    end_key();
    DO_IT(t());
    EXPECT_EQ(box, "'Access Error - Check ARLs'");
    std::vector<SnoRecord> r = records();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_GT(r[0].W_KBSEC, 0);
    EXPECT_EQ(r[1].W_KBSEC, 0);
    EXPECT_GT(r[2].W_KBSEC, 0);  // the run went on once the location was back
    EXPECT_EQ(stored_config().ACT_ITERS, 3);
    EXPECT_TRUE(files_in("to").empty());
    EXPECT_TRUE(term.script_done());
  }
};

TEST_F(RunFailure, AnUnreachableToLocationIsReportedAndItsLegsMoveNothing) {
  for (uint8_t direct : {0, 1}) {
    configure({.direct = direct, .iterations = 3});
    copier->real = true;
    copier->calls.clear();
    std::string from_before_third;
    copier->before = [&](size_t leg) {
      if (leg == static_cast<size_t>(direct ? 2 : 1)) std::filesystem::remove_all(path("to"));
      from_before_third = read("from/}@1kb.llf");
    };
    box.clear();
    confirm_boxes(2);
    end_key();
    DO_IT(t());

    EXPECT_EQ(box, "'Access Error - Check ARLs'") << int(direct);
    // After a failed outbound leg nothing is copied back over the load file.
    EXPECT_EQ(copier->calls.size(), direct ? 4u : 3u);
    EXPECT_EQ(from_before_third, load);
    std::vector<SnoRecord> r = records();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_GT(r[0].W_KBSEC, 0);
    for (size_t i : {1, 2}) {
      EXPECT_EQ(r[i].W_KBSEC, 0) << i;  // what readers leave out of their averages
      EXPECT_EQ(r[i].R_KBSEC, 0);
      EXPECT_EQ(r[i].R_START, 0);
    }
    EXPECT_EQ(stored_config().ACT_ITERS, 3);
    EXPECT_TRUE(term.script_done());
    std::filesystem::create_directory(path("to"));
  }
}

TEST_F(RunFailure, AToLocationThatIsFullForASampleLosesNoRecord) {
  expect_one_failed_sample(
      [&] {
        std::filesystem::remove(path("to/}@1kb.llf"));
        std::filesystem::create_symlink("/dev/full", path("to/}@1kb.llf"));
      },
      [&] { std::filesystem::remove(path("to/}@1kb.llf")); });
}

TEST_F(RunFailure, AToLocationThatIsReadOnlyForASampleLosesNoRecord) {
  if (!set_immutable(path("to"), true) || !set_immutable(path("to"), false))
    GTEST_SKIP() << "this file system or user cannot make a directory immutable";
  expect_one_failed_sample(
      [&] {
        std::filesystem::remove(path("to/}@1kb.llf"));
        set_immutable(path("to"), true);
      },
      [&] { set_immutable(path("to"), false); });
}

TEST_F(RunFailure, EveryWayOutKeepsTheRecordsCountsThemAndRemovesTheCopies) {
  struct Case {
    const char* what;
    size_t failing_leg;  // the From location's load file vanishes before it
    int key;             // typed to the stop box, or during the second wait
    size_t records;
  } cases[] = {
      {"Esc in the stop box", 1, key::Esc, 1},
      {"hang-up or SIGTERM during a wait", 99, key::Hangup, 2},
  };
  // The text run and the graph run alike.
  for (void (*run)(app::Tester&) : {&app::DO_IT, &app::G_DO_IT}) {
    for (const Case& c : cases) {
      configure({.iterations = 4, .intervals = 10});
      copier->real = true;
      copier->calls.clear();  // legs count from 0 in every run
      bool registered = false;
      copier->before = [&](size_t leg) {
        registered = exits.has("run");
        if (leg == c.failing_leg) std::filesystem::remove(path("from/}@1kb.llf"));
      };
      term.pause_ms(15'000).keys({c.key});
      EXPECT_THROW(run(t()), test::ProgramEnded) << c.what;
      EXPECT_TRUE(registered);
      EXPECT_EQ(records().size(), c.records) << c.what;  // held in memory until the exit
      const SncRecord cfg = stored_config();
      EXPECT_EQ(cfg.ACT_ITERS, static_cast<int32_t>(c.records)) << c.what;
      EXPECT_EQ(cfg.ITERATIONS, 4);  // the rest of the record is left as it was
      EXPECT_EQ(cfg.RESULTS_NAME, "new");
      EXPECT_TRUE(files_in("to").empty()) << c.what;
      EXPECT_TRUE(files_in("from").empty()) << c.what;
      EXPECT_FALSE(exits.has("run"));
    }
  }
}

// Where no thread can start for a leg's copy (a tight address-space limit), each leg is a
// failed copy with a box that says so; the run goes on, ends, keeps its records and
// removes its copies, in the text run and the graph run alike.
TEST_F(RunFailure, ACopyThatCannotStartIsAFailedLegNotAnAbort) {
  for (void (*run)(app::Tester&) : {&app::DO_IT, &app::G_DO_IT}) {
    configure({.iterations = 2});
    t().kit.driver_loaded = true;
    copier->real = true;
    copier->calls.clear();
    const std::string report = test::without_thread_room([&] {
      std::vector<std::string> boxes;
      for (int i = 0; i < 2; ++i) {
        term.pause_ms(10).then([&] {
          const std::string row = text(12, 17, 47);
          boxes.push_back(row.substr(row.find('\''), row.rfind('\'') - row.find('\'') + 1));
        });
        term.keys({key::Enter});
      }
      end_key();
      run(t());
      std::string r = std::to_string(copier->calls.size()) + " copies";
      for (const std::string& b : boxes) r += "|" + b;
      return r;
    });
    const std::string said = "'Copy Not Started - Insufficient Memory'";
    EXPECT_EQ(report, "0 copies|" + said + "|" + said);
    const std::vector<SnoRecord> r = records();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].W_KBSEC, 0);
    EXPECT_EQ(r[1].W_KBSEC, 0);
    EXPECT_EQ(stored_config().ACT_ITERS, 2);
    EXPECT_TRUE(files_in("from").empty());  // the copy there, removed without a thread
    EXPECT_TRUE(files_in("to").empty());
  }
}

TEST_F(RunFailure, TheOrderlyExitIgnoresAConfigurationItCannotWrite) {
  configure({.iterations = 3});
  copier->real = true;
  copier->before = [&](size_t leg) {
    if (leg != 1) return;
    t().config.close();
    std::filesystem::remove(path("work/krconfig.dat"));
    std::filesystem::create_directory(path("work/krconfig.dat"));  // nothing opens it now
    std::filesystem::remove(path("from/}@1kb.llf"));
  };
  term.pause_ms(10).keys({key::Esc});
  EXPECT_THROW(DO_IT(t()), test::ProgramEnded);  // one stop box, and no other
  EXPECT_EQ(records().size(), 1u);
  EXPECT_TRUE(files_in("to").empty());
  EXPECT_TRUE(term.script_done());
}

TEST_F(RunFailure, AKeyTypedBeforeTheFailureIsNotTheBoxsAnswer) {
  configure({.iterations = 2});
  copier->real = true;
  copier->before = [&](size_t leg) {
    if (leg == 0) std::filesystem::remove_all(path("to"));
    if (leg == 1) std::filesystem::create_directory(path("to"));
  };
  term.keys({key::Enter});               // typed during the copy: kept for the quit question
  term.pause_ms(10).keys({key::Enter});  // the stop box
  term.pause_ms(10).keys({'n'});         // the question, asked once
  end_key();
  DO_IT(t());
  EXPECT_EQ(records().size(), 2u);
  EXPECT_TRUE(term.script_done());
}

// A results file that cannot be re-created (read-only: immutable stands in, as root writes
// anywhere else) refuses the run: no sample is taken, the previous records stay as they
// were and are not shown as this run's, and the load file's copy is removed.
TEST_F(RunFailure, AResultsFileThatCannotBeReCreatedRunsNothing) {
  configure({.iterations = 2});
  copier->real = true;
  end_key();
  DO_IT(t());
  ASSERT_EQ(records().size(), 2u);

  // The text run and the graph run alike.
  for (void (*run)(app::Tester&) : {&app::DO_IT, &app::G_DO_IT}) {
    configure({.iterations = 5});
    app::UPDCONFIG(t(), "do header", 1234);  // a date of its own, which a refused run keeps
    const app::SncRecord config_before = stored_config();
    t().results.close();
    ASSERT_TRUE(set_immutable(path("work/korvalen.dat"), true)) << "no immutable flag here";
    copier->calls.clear();
    std::string shown;
    term.pause_ms(10).then([&] { shown = text(12, 1, 80); });
    term.keys({key::Enter});
    run(t());
    set_immutable(path("work/korvalen.dat"), false);
    EXPECT_NE(shown.find("'Cannot open korvalen - Error: "), std::string::npos) << shown;
    EXPECT_TRUE(copier->calls.empty());
    EXPECT_EQ(records().size(), 2u);
    EXPECT_EQ(stored_config().ACT_ITERS, config_before.ACT_ITERS);
    EXPECT_EQ(stored_config().RUN_DATE, config_before.RUN_DATE);
    EXPECT_TRUE(files_in("from").empty());
    EXPECT_FALSE(exits.has("run"));
    EXPECT_TRUE(term.script_done());
    EXPECT_FALSE(term.graph_on());
  }
}

// A FIFO where a leg's target or source should be: refused at once as an access error, never
// waited on (opening a FIFO for writing waits for a reader that never comes).
TEST_F(RunFailure, APipeInPlaceOfATargetIsRefusedNotWaitedOn) {
  for (const char* pipe : {"to/}@1kb.llf", "to/}@1kb.llf.src"}) {
    configure({.direct = 0, .iterations = 1});
    copier->real = true;
    if (std::string(pipe).ends_with(".src")) {
      // The load file itself a pipe at the From location.
      std::filesystem::remove(path("from/}@1kb.llf"));
      ASSERT_EQ(::mkfifo(path("from/}@1kb.llf").c_str(), 0600), 0);
    } else {
      ASSERT_EQ(::mkfifo(path(pipe).c_str(), 0600), 0);
    }
    box.clear();
    confirm_boxes(1);
    end_key();
    DO_IT(t());
    EXPECT_EQ(box, "'Access Error - Check ARLs'") << pipe;
    EXPECT_EQ(records().size(), 1u);
    EXPECT_EQ(records()[0].W_KBSEC, 0) << pipe;
    EXPECT_TRUE(term.script_done()) << pipe;
    std::filesystem::remove(path("to/}@1kb.llf"));
    std::filesystem::remove(path("from/}@1kb.llf"));
  }
}

// A leg's copy that hangs (a share that stopped answering) while the program is asked to end:
// the program does not wait for it. The orderly exit writes and counts the records and
// removes the copies, and the copy is left to come back by itself.
TEST_F(RunFailure, AskedToEndDuringACopyThatHangsTheProgramEndsTheOrderlyWay) {
  // The first leg is quick; the second hangs until released, and says when it is back.
  struct HangingCopier final : app::Copier {
    std::shared_future<void> back;
    std::shared_ptr<std::atomic<bool>> returned = std::make_shared<std::atomic<bool>>(false);
    int legs = 0;
    app::Leg copy(std::string_view, std::string_view) override {
      app::Leg leg;
      leg.duration_ns = 1'000'000'000;
      if (++legs == 2) {
        set_exit_requested_for_test(true);  // SIGTERM, as the terminal's handler notes it
        back.wait();
        *returned = true;
      }
      return leg;
    }
  };
  // The text run and the graph run alike.
  for (void (*run)(app::Tester&) : {&app::DO_IT, &app::G_DO_IT}) {
    configure({.iterations = 3});
    std::promise<void> release;
    HangingCopier hanging;
    hanging.back = release.get_future().share();
    t().copier = &hanging;
    EXPECT_THROW(run(t()), test::ProgramEnded);
    set_exit_requested_for_test(false);
    EXPECT_FALSE(*hanging.returned);
    EXPECT_EQ(records().size(), 1u);  // the sample taken before the copy that hangs
    EXPECT_EQ(stored_config().ACT_ITERS, 1);
    EXPECT_TRUE(files_in("from").empty());
    release.set_value();
    for (int i = 0; i < 5000 && !*hanging.returned; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(*hanging.returned);
  }
}

// Fills a file system with one file, to its last byte.
void fill_disk(const std::string& file) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  const std::string block(4096, 'x');
  while (fd >= 0 && ::write(fd, block.data(), block.size()) > 0) {
  }
  while (fd >= 0 && ::write(fd, block.data(), 1) > 0) {
  }
  if (fd >= 0) ::close(fd);
}

// A disk under the working directory that fills during the run: the samples that cannot be
// written are said so and kept in memory, Save As refuses to save fewer than the run took,
// and once there is room a flush writes every one.
TEST_F(RunFailure, SamplesThatCannotBeWrittenAreToldAndKept) {
  test::SmallDisk disk(path("work"), "256k");
  if (!disk.mounted()) GTEST_SKIP() << "needs a tmpfs mount (root in a mount namespace)";
  std::filesystem::current_path(path("work"));  // the new file system, not the one under it
  configure({.iterations = 200});
  copier->before = [&](size_t leg) {
    if (leg == 0) fill_disk(path("work/filler"));
  };
  std::string shown;
  term.pause_ms(10).then([&] { shown = text(12, 1, 80); }).keys({key::Enter});
  end_key();
  DO_IT(t());
  EXPECT_NE(shown.find("'Cannot write korvalen - Error: "), std::string::npos) << shown;
  // What fitted was written as the run went; the rest waits in memory.
  const int64_t held = t().results.held();
  EXPECT_GT(held, 0);
  EXPECT_EQ(int64_t(records().size()) + held, 200);
  EXPECT_TRUE(files_in("from").empty());

  shown.clear();
  term.pause_ms(10).then([&] { shown = text(12, 1, 80); }).keys({key::Enter});
  SAVE_SELECT(t());
  EXPECT_NE(shown.find("'Cannot write korvalen - Error: "), std::string::npos) << shown;
  EXPECT_NE(stored_config().RESULTS_NAME, "saved");
  EXPECT_EQ(t().results.held(), held);
  EXPECT_TRUE(term.script_done());

  std::filesystem::remove(path("work/filler"));
  EXPECT_TRUE(t().results.flush()) << t().results.error_text();
  EXPECT_EQ(records().size(), 200u);
}

}  // namespace
}  // namespace kr::app
