// krprog --run over the scripted copier: the records Run, Text keeps for the same setup,
// its exit statuses, the lock, and the options the rules refuse changing nothing stored.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "config/load_file.h"
#include "core/config_summary.h"
#include "core/updconfig.h"
#include "krprog/run_options.h"
#include "platform/clock/calendar.h"
#include "platform/system/exit_request.h"
#include "run/command_setup.h"
#include "run/do_it.h"
#include "run/prepare_run.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/free_space_reading.h"
#include "tests/support/small_disk.h"
#include "tests/support/unattended_fixture.h"

namespace kr::app {
namespace {

class UnattendedRun : public test::UnattendedTest {
 protected:
  // Run, Text as the Run pull-down starts it, from the clock's start; the results file.
  std::string screen_run(const test::RunSetup& s, const std::function<void()>& schedule) {
    configure(s);
    rng = ScriptedRandom({-2, 1, 2, 0});
    clock.set(day_number(2026, 12, 20), clock_value_of(10, 0));
    t().g.start_time = t().g.end_time = t().g.start_date = t().g.end_date = 0;
    schedule();
    end_key();
    EXPECT_TRUE(prepare_run(t()));
    DO_IT(t());
    return read("work/korvalen.dat");
  }
  // The same setup stored afresh, run by --run with the arguments from the same start.
  std::string command_run(const test::RunSetup& s, const std::vector<std::string>& args,
                          int* status) {
    configure(s);
    rng = ScriptedRandom({-2, 1, 2, 0});
    clock.set(day_number(2026, 12, 20), clock_value_of(10, 0));
    lines.text.clear();
    t().g.start_time = t().g.end_time = t().g.start_date = t().g.end_date = 0;
    *status = run(args);
    return read("work/korvalen.dat");
  }
};

struct SameCase {
  const char* what;
  test::RunSetup setup;
  std::vector<std::string> args;  // for the schedule, which lives outside the record
  int status;
  size_t samples;
};

TEST_F(UnattendedRun, TakesTheRecordsRunTextTakesForTheSameSetup) {
  const SameCase cases[] = {
      {"uni-directional", {.iterations = 3}, {}, 0, 3},
      {"multi-file", {.fill_cache = 1, .iterations = 5, .cache_hits = 3}, {}, 0, 5},
      {"bi-directional", {.direct = 1, .iterations = 3}, {}, 0, 3},
      {"read only", {.read_write = 0, .iterations = 2, .to = "NUL"}, {}, 0, 2},
      {"variable interval", {.randomize = 1, .iterations = 4, .intervals = 10}, {}, 0, 4},
      {"schedule", {.iterations = 5}, {"--at", "10:05", "--until", "10:06"}, 0, 60},
      {"threshold fires", {.iterations = 4, .low_kbs = 100, .thre_max = 2}, {}, 3, 4},
  };
  for (const SameCase& c : cases) {
    const bool scheduled = !c.args.empty();
    const std::string by_screen = screen_run(c.setup, [&] {
      if (!scheduled) return;
      t().g.start_time = clock_value_of(10, 5);
      t().g.end_time = clock_value_of(10, 6);
      t().g.start_date = t().g.end_date = clock.today();
    });
    const size_t screen_records = records().size();
    int status = -1;
    const std::string by_command = command_run(c.setup, c.args, &status);
    EXPECT_EQ(status, c.status) << c.what;
    EXPECT_EQ(records().size(), c.samples) << c.what;
    EXPECT_EQ(screen_records, c.samples) << c.what;
    EXPECT_TRUE(by_command == by_screen) << c.what;  // byte for byte
    // A header line and a line a sample.
    EXPECT_EQ(output_lines().size(), c.samples + 1) << c.what;
    EXPECT_EQ(told(), std::vector<std::string>{}) << c.what;
    EXPECT_EQ(files_in("to"), std::vector<std::string>{}) << c.what;
    EXPECT_EQ(stored_config().RESULTS_NAME, "new") << c.what;
  }
}

TEST_F(UnattendedRun, AFailedCopyIsToldTheRunGoesOnAndEndsWithStatusOne) {
  configure({.iterations = 3});
  copier->real = true;
  copier->before = [&](size_t leg) {
    if (leg == 1) std::filesystem::remove_all(path("to"));
    if (leg == 2) std::filesystem::create_directory(path("to"));
  };
  EXPECT_EQ(run({}), 1);
  ASSERT_EQ(records().size(), 3u);
  ASSERT_EQ(told().size(), 1u);
  EXPECT_EQ(told()[0], "sample 2: C:\\from\\}@1kb.llf to C:\\to\\}@1kb.llf: Path Not Found");
  EXPECT_EQ(files_in("to"), std::vector<std::string>{});
  EXPECT_FALSE(exists("from/}@1kb.llf"));
}

// A copy that hangs (a share whose link went away) moves no byte: past the stall limit its
// sample fails as a write fault and the run goes on; the copy is left to end by itself.
TEST_F(UnattendedRun, ACopyThatMovesNothingForTheStallLimitIsAFailedSample) {
  configure({.iterations = 3});
  std::mutex m;
  std::condition_variable cv;
  bool let_go = false, hung_done = false;
  int legs = 0;  // the hung copy has not counted itself among the calls
  copier->before = [&](size_t) {
    std::unique_lock<std::mutex> lock(m);
    if (++legs != 2) return;
    cv.wait(lock, [&] { return let_go; });
  };
  EXPECT_EQ(run({"--stall", "1"}), 1);
  EXPECT_EQ(records().size(), 3u);
  EXPECT_EQ(told(), std::vector<std::string>{
                        "sample 2: C:\\from\\}@1kb.llf to C:\\to\\}@1kb.llf: Write Fault"});
  {
    const std::lock_guard<std::mutex> lock(m);
    let_go = true;
  }
  cv.notify_all();
  // The hung copy goes on to its end once let go; the test waits for it.
  for (int i = 0; i < 1000 && !hung_done; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const std::lock_guard<std::mutex> lock(m);
    hung_done = copier->calls.size() == 3;
  }
  EXPECT_TRUE(hung_done);
}

// Asked to end while a copy still writes its target (SIGTERM mid-sample), the run stops
// waiting for it, but removes the target only once the copy has closed it: a file server
// refuses to remove a file still open, and a copy that goes on would make it again.
TEST_F(UnattendedRun, AskedToEndMidCopyTheRunRemovesTheTargetOnceTheCopyHasClosedIt) {
  configure({.iterations = 3});
  copier->real = true;
  std::atomic<bool> let_go{false};
  copier->before = [&](size_t leg) {
    if (leg != 1) return;
    note_exit_request();  // what the SIGTERM handler does
    while (!let_go) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  };
  // Long after the run gave up on the copy, well inside the clean-up's wait for it.
  std::thread later([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    let_go = true;
  });
  int status = -1;
  try {
    run({});
  } catch (const test::ProgramEnded& e) {
    status = e.status;
  }
  later.join();
  set_exit_requested_for_test(false);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(copier->calls.size(), 2u);
  EXPECT_EQ(files_in("to"), std::vector<std::string>{});
  EXPECT_FALSE(exists("from/}@1kb.llf"));
}

TEST_F(UnattendedRun, TheStallLimitIsWholeSecondsFromOneToADay) {
  for (const char* bad : {"0", "86401", "1.5", "x", ""}) {
    const TesterCommand c = tester_command({"--run", "--stall", bad});
    EXPECT_NE(c.error.find("1 to 86400"), std::string::npos) << bad << ": " << c.error;
  }
  EXPECT_EQ(tester_command({"--run", "--stall", "86400"}).stall_s, 86400);
  EXPECT_EQ(tester_command({"--run"}).stall_s, std::nullopt);
}

// Nobody is there to answer "Files In Use": the run is refused as a rule refuses it.
TEST_F(UnattendedRun, ASecondTesterInTheDirectoryGetsFilesInUseAndEndsWithStatusTwo) {
  configure({.iterations = 2});
  DirLock first;
  ASSERT_TRUE(first.acquire(path("work/korvalen.lck")).ok());
  const std::string config = read("work/krconfig.dat");
  try {
    run({"--samples", "5"});
    ADD_FAILURE() << "the run went on";
  } catch (const test::ProgramEnded& e) {
    EXPECT_EQ(e.status, 2);
  }
  EXPECT_EQ(told(), std::vector<std::string>{"Cannot open korvalen - Error: Files In Use"});
  EXPECT_EQ(read("work/krconfig.dat"), config);
  EXPECT_EQ(copier->calls.size(), 0u);
}

struct RefusedCase {
  const char* what;
  test::RunSetup stored;
  std::vector<std::string> args;
  std::string told;
};

// What is stored stays byte for byte when the options make a setup a rule refuses: the
// choices are tried on a copy first.
TEST_F(UnattendedRun, OptionsARuleRefusesLeaveTheStoredSetupAsItWas) {
  const test::RunSetup rw{.iterations = 2};
  const test::RunSetup read_only{.read_write = 0, .iterations = 2, .to = "NUL"};
  const RefusedCase cases[] = {
      {"10",
       rw,
       {"--files", "3", "--both-ways"},
       "10: Cannot run \"Multi-File\" in \"Bi-Directional\" mode. Change --files 0 or --one-way."},
      {"20",
       rw,
       {"--read-only", "--files", "2"},
       "20: Cannot run \"Multi-File\" in \"Read Only\" mode. Change --files 0 or --read-write."},
      {"40",
       rw,
       {"--read-only", "--both-ways"},
       "40: Cannot perform \"Read Only\" in \"Bi-Directional\" mode. Change --one-way or "
       "--read-write."},
      {"50",
       read_only,
       {"--read-write"},
       "50: A drive and path in the \"To\" field is required in \"Read/Write\" mode. Change --to "
       "or --read-only."},
      {"55",
       rw,
       {"--read-only", "--to", "C:\\to\\"},
       "55: NUL is required in the \"To\" field for \"Read Only\" mode. Change --to NUL or "
       "--read-write."},
      {"80",
       rw,
       {"--to", "C:/from"},
       "80: \"From\" and \"To\" cannot be the same. Change --from or --to."},
      {"140",
       {.iterations = 2, .name = "none"},
       {"--samples", "9"},
       "140: No \"Transfer Size\" has been selected. Change --size."},
      {"a path that is not there",
       rw,
       {"--to", "C:\\nowhere\\", "--samples", "7"},
       "--to C:\\nowhere\\: Path does not exist!"},
      {"the null device as To in Read/Write",
       rw,
       {"--to", "NUL"},
       "50: A drive and path in the \"To\" field is required in \"Read/Write\" mode. Change --to "
       "or --read-only."},
      {"a path of a character beyond ASCII, told as it was typed",
       rw,
       {"--from", "C:/\xc3\xbc/"},
       "--from C:/\x81/: Path does not exist!"},
      {"the null device as From",
       rw,
       {"--from", "nul"},
       "--from nul: the null device holds no load file; give a drive and directory"},
      {"an empty location, as it was given",
       rw,
       {"--from", ""},
       "--from '': No drive specified; give a drive and directory"},
      {"vary without an interval",
       rw,
       {"--every", "0", "--vary"},
       "--vary: a Continuous run has no interval to vary (give --every)"},
  };
  for (const RefusedCase& c : cases) {
    configure(c.stored);
    const std::string config = read("work/krconfig.dat"), memo = read("work/krconfig.mem");
    const std::vector<std::string> from = files_in("from");
    const size_t told_before = told().size();
    EXPECT_EQ(run(c.args), 2) << c.what;
    ASSERT_EQ(told().size(), told_before + 1) << c.what;
    EXPECT_EQ(told().back(), c.told) << c.what;
    EXPECT_EQ(read("work/krconfig.dat"), config) << c.what;
    EXPECT_EQ(read("work/krconfig.mem"), memo) << c.what;
    EXPECT_EQ(files_in("from"), from) << c.what;
    EXPECT_EQ(copier->calls.size(), 0u) << c.what;
  }
}

// A path that went away since it was stored is refused by the run preparation's own check
// (rule 120): nothing runs, nothing stored changes.
TEST_F(UnattendedRun, AStoredFromLocationThatWentAwayIsRefusedByRule120) {
  configure({.iterations = 2});
  std::filesystem::remove_all(path("from"));
  const std::string config = read("work/krconfig.dat");
  EXPECT_EQ(run({"--samples", "4"}), 2);
  EXPECT_EQ(told(),
            std::vector<std::string>{"120: The \"From\" path does not exist. Change --from."});
  EXPECT_EQ(read("work/krconfig.dat"), config);
}

// The options are stored as the pickers store them: the panel's fields, the working
// copies, the load file made in the working directory.
TEST_F(UnattendedRun, OptionsAreStoredAsTheSetupPickersStoreThem) {
  CURRENT_CONF(t(), 1);
  copier->durations_ms = {500};
  t().copier = copier.get();
  EXPECT_EQ(run({"--from", "C:\\from", "--to", "N:/", "--size", "64", "--samples", "2", "--every",
                 "5", "--vary", "--files", "4"}),
            0);
  const SncRecord c = stored_config();
  EXPECT_EQ(c.A_DRVPATH, "C:\\from\\");
  EXPECT_EQ(c.B_DRVPATH, "N:\\");
  EXPECT_EQ(c.FS_NAME, "}@64kb.llf");
  EXPECT_EQ(c.FS_SIZE, 65536);
  EXPECT_EQ(c.ITERATIONS, 2);
  EXPECT_EQ(c.INTERVALS, 5);
  EXPECT_EQ(c.RANDOMIZE, 1);
  EXPECT_EQ(c.FILL_CACHE, 1);
  EXPECT_EQ(c.CACHE_HITS, 4);
  EXPECT_EQ(c.ACT_ITERS, 2);
  EXPECT_EQ(read("work/}@64kb.llf").size(), 65536u);
  ASSERT_EQ(copier->calls.size(), 2u);
  EXPECT_EQ(copier->calls[1].to, "N:\\}@64kb.2");

  // The null device is the To location of Read Only, given as the picker shows it.
  EXPECT_EQ(run({"--read-only", "--to", "nul", "--samples", "1", "--files", "0"}), 0);
  EXPECT_EQ(stored_config().B_DRVPATH, "NUL");
  EXPECT_EQ(run({"--read-write", "--to", "N:/", "--samples", "1"}), 0);

  // A size in bytes is the "-Other-" size.
  EXPECT_EQ(run({"--size", "1500B", "--samples", "1", "--files", "0"}), 0);
  EXPECT_EQ(stored_config().FS_NAME, "}@other.llf");
  EXPECT_EQ(stored_config().FS_SIZE, 1500);
  EXPECT_FALSE(exists("work/}@64kb.llf"));
  EXPECT_EQ(read("work/}@other.llf").size(), 1500u);
}

// Today's thresholds and a block size, stored as their Setup items store them; the stored
// file reads them back at the next start.
TEST_F(UnattendedRun, ATodaysThresholdAndABlockSizeAreStoredForTheNextStart) {
  const struct {
    std::vector<std::string> args;
    int32_t kbs, block;
    int16_t lowkbs;
  } cases[] = {
      {{"--below", "110M", "--count", "2", "--block", "1M"}, 110'000, 1'048'576, 32'767},
      {{"--below", "30G", "--count", "9999"}, 30'000'000, 1'048'576, 32'767},
      {{"--below", "500", "--count", "3", "--block", "30000"}, 500, 30'000, 500},
  };
  CURRENT_CONF(t(), 1);
  copier->durations_ms = {500};
  t().copier = copier.get();
  for (const auto& c : cases) {
    std::vector<std::string> args = {"--from", "C:\\from", "--to",      "N:/",
                                     "--size", "64",       "--samples", "1"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const int status = run(args);
    EXPECT_TRUE(status == 0 || status == 3) << status;
    const SncRecord r = stored_config();
    EXPECT_EQ(r.LOWKBS, c.lowkbs) << c.kbs;
    EXPECT_EQ(stored_low_kbs(r), c.kbs);
    EXPECT_EQ(stored_block_size(r), c.block);
    // The next start reads what was stored.
    t().config.close();
    CURRENT_CONF(t(), 0);
    SHOW_CONFIG(t());
    EXPECT_EQ(t().g.cur_low_kbs, c.kbs);
    EXPECT_EQ(t().g.cur_block_size, c.block);
  }
}

// A run that gives the size already stored keeps the load file as it is; another size, or
// a load file cut short, makes it afresh.
TEST_F(UnattendedRun, TheSameSizeAgainKeepsTheLoadFile) {
  CURRENT_CONF(t(), 1);
  t().copier = copier.get();
  const auto old_time =
      std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 400);
  const struct {
    std::vector<std::string> args;
    const char* file;
    bool kept;
  } steps[] = {
      {{"--size", "64", "--samples", "1", "--from", "C:\\from", "--to", "C:\\to"},
       "work/}@64kb.llf",
       false},
      {{"--size", "64", "--samples", "1"}, "work/}@64kb.llf", true},
      {{"--size", "64Kb", "--samples", "2"}, "work/}@64kb.llf", true},
      {{"--size", "1500B", "--samples", "1"}, "work/}@other.llf", false},
      {{"--size", "1500B", "--samples", "1"}, "work/}@other.llf", true},
      {{"--size", "1500B", "--samples", "1", "--cut"}, "work/}@other.llf", false},
  };
  for (const auto& step : steps) {
    std::vector<std::string> args = step.args;
    const bool cut = args.back() == "--cut";
    if (cut) {
      args.pop_back();
      std::filesystem::resize_file(path(step.file), 1000);
      std::filesystem::last_write_time(path(step.file), old_time);
    }
    EXPECT_EQ(run(args), 0) << args[1];
    ASSERT_TRUE(exists(step.file)) << step.file;
    EXPECT_EQ(std::filesystem::last_write_time(path(step.file)) == old_time, step.kept)
        << args[1] << " " << args[3];
    EXPECT_EQ(read(step.file), load_file_bytes(stored_config().FS_SIZE)) << args[1];
    std::filesystem::last_write_time(path(step.file), old_time);
  }
}

// --at a time already past today is tomorrow's; --until comes after the start.
TEST_F(UnattendedRun, AScheduledStartAlreadyPastTodayIsTomorrowsAndTheEndFollowsIt) {
  configure({.iterations = 1});
  EXPECT_EQ(run({"--at", "09:00", "--until", "09:01"}), 0);
  EXPECT_EQ(t().g.start_date, day_number(2026, 12, 21));
  EXPECT_EQ(t().g.end_date, day_number(2026, 12, 21));
  ASSERT_EQ(copier->calls.size(), 60u);
  EXPECT_EQ(copier->calls[0].day, day_number(2026, 12, 21));
  EXPECT_EQ(copier->calls[0].start, clock_value_of(9, 0));

  struct Case {
    std::vector<std::string> args;
    int32_t start_date, end_date;
  } cases[] = {
      {{"--until", "09:59"}, 0, day_number(2026, 12, 23)},  // the clock is 10:00 on the 22nd
      {{"--until", "10:01"}, 0, day_number(2026, 12, 22)},
      {{"--at", "23:00", "--until", "01:00"}, day_number(2026, 12, 22), day_number(2026, 12, 23)},
      {{"--at", "10:30"}, day_number(2026, 12, 22), 0},
  };
  for (const Case& c : cases) {
    clock.set(day_number(2026, 12, 22), clock_value_of(10, 0));
    t().g.start_time = t().g.end_time = t().g.start_date = t().g.end_date = 0;
    std::vector<std::string> args = c.args;
    args.insert(args.begin(), "--run");
    term.set_attended(false);
    EXPECT_EQ(store_setup(t(), tester_command(args).setup), SetupStored::yes);
    EXPECT_EQ(t().g.start_date, c.start_date) << c.args[1];
    EXPECT_EQ(t().g.end_date, c.end_date) << c.args[1];
    EXPECT_EQ(t().g.schedule_on, 1);
  }
}

// The room the options' load file needs is checked on the copy too: a size the disk
// cannot hold (rule 90) or the To location cannot (rule 100) makes no load file and
// stores nothing.
TEST_F(UnattendedRun, ASizeTheDisksCannotHoldMakesNoLoadFileAndStoresNothing) {
  struct Case {
    const char* dir;
    int code;
  } cases[] = {{"to", 100}, {"work", 90}};
  for (const Case& c : cases) {
    test::SmallDisk disk(path(c.dir));
    if (!disk.mounted()) GTEST_SKIP() << "needs a tmpfs mount (root in a mount namespace)";
    std::filesystem::current_path(path("work"));  // into the small file system, if it is one
    configure({.iterations = 2});
    const std::string config = read("work/krconfig.dat");
    const size_t told_before = told().size();
    EXPECT_EQ(run({"--size", "2048"}), 2) << c.dir;
    ASSERT_EQ(told().size(), told_before + 1);
    EXPECT_EQ(told().back().rfind(std::to_string(c.code) + ": Not enough disk space", 0), 0u)
        << told().back();
    EXPECT_EQ(read("work/krconfig.dat"), config) << c.dir;
    EXPECT_FALSE(exists("work/}@2048kb.llf")) << c.dir;
    EXPECT_EQ(files_in("from"), std::vector<std::string>{"}@1kb.llf"}) << c.dir;
  }
}

// A From location that fills while the load file is copied there (a share whose client
// reports room it does not have): what was written goes, and the message names where.
TEST_F(UnattendedRun, ALoadFileThatDoesNotFitAtTheFromLocationIsRemoved) {
  configure({.iterations = 2});
  std::filesystem::rename(path("from/}@1kb.llf"), path("work/}@1kb.llf"));
  int status = -1;
  {
    const test::FileSizeLimit full(500);  // writes past 500 bytes fail as on a full disk
    try {
      run({});
      ADD_FAILURE() << "the run went on";
    } catch (const test::ProgramEnded& e) {
      status = e.status;
    }
  }
  EXPECT_EQ(status, 1);
  EXPECT_EQ(told(), std::vector<std::string>{"Disk Full at C:\\from\\"});
  EXPECT_EQ(files_in("from"), std::vector<std::string>{});
  EXPECT_TRUE(exists("work/}@1kb.llf"));
  EXPECT_EQ(copier->calls.size(), 0u);
}

// The working directory fills in the middle of a Continuous run nobody watches: the run
// ends with status 1, the count stored in the setup is the count of records on disk, and
// the output's last line (CSV) or its summary (JSON) says which samples were not stored.
TEST_F(UnattendedRun, AFullDiskStoresTheCountOnDiskAndTellsWhichSamplesWereNotStored) {
  for (const bool json : {false, true}) {
    test::SmallDisk disk(path("work"), "1m");
    if (!disk.mounted()) GTEST_SKIP() << "needs a tmpfs mount (root in a mount namespace)";
    std::filesystem::current_path(path("work"));
    configure({.iterations = 400});
    copier->durations_ms = {300};
    copier->calls.clear();
    copier->before = [&](size_t leg) {
      if (leg == 10) write("work/filler", std::string(test::statvfs_free(path("work")), 'f'));
    };
    int status = -1;
    lines.text.clear();
    try {
      status = run(json ? std::vector<std::string>{"--json"} : std::vector<std::string>{});
    } catch (const test::ProgramEnded& e) {
      status = e.status;
    }
    term.set_attended(true);
    EXPECT_EQ(status, 1) << json;
    const int64_t stored = static_cast<int64_t>(records().size());
    EXPECT_EQ(stored_config().ACT_ITERS, stored) << json;
    std::vector<std::string> out = output_lines();
    ASSERT_FALSE(out.empty());
    const std::string last = out.back();
    out.pop_back();
    // The sample lines: every sample taken, beyond those stored.
    const int64_t told = static_cast<int64_t>(out.size()) - (json ? 0 : 1);
    EXPECT_GT(told, stored) << json;
    if (json) {
      EXPECT_NE(last.find("\"stored\":" + std::to_string(stored) +
                          ",\"not_stored\":{\"first\":" + std::to_string(stored + 1) +
                          ",\"last\":" + std::to_string(told) + ",\"error\":\"Disk Full\"}"),
                std::string::npos)
          << last;
    } else {
      EXPECT_EQ(last, "# samples " + std::to_string(stored + 1) + " to " + std::to_string(told) +
                          " not stored: Disk Full");
    }
    std::filesystem::current_path(path(""));
  }
}

// --save keeps the set as Save As does once the run ends; a name Save As would not take
// refuses the run before it starts.
TEST_F(UnattendedRun, SaveKeepsTheSetAtTheEndAndABadNameRefusesTheRun) {
  configure({.iterations = 2});
  EXPECT_EQ(run({"--save", "NIGHT01"}), 0);
  for (const char* f : {"work/NIGHT01.KRD", "work/NIGHT01.k01", "work/NIGHT01.hdr"})
    EXPECT_TRUE(exists(f)) << f;
  EXPECT_EQ(read("work/NIGHT01.KRD"), read("work/korvalen.dat"));
  EXPECT_EQ(stored_config().RESULTS_NAME, "saved");
  EXPECT_EQ(stored_config().SAVED_AS, "NIGHT01.KRD");
  // A second night under the same name replaces the set.
  EXPECT_EQ(run({"--samples", "3", "--save", "C:\\work\\NIGHT01.XYZ"}), 0);
  EXPECT_EQ(read("work/NIGHT01.KRD"), read("work/korvalen.dat"));
  EXPECT_EQ(records().size(), 3u);

  const size_t calls = copier->calls.size();
  const std::string config = read("work/krconfig.dat");
  EXPECT_EQ(run({"--samples", "4", "--save", "C:\\nowhere\\NIGHT02"}), 2);
  EXPECT_EQ(told().back(), "--save C:\\nowhere\\NIGHT02: Path Not Found");
  EXPECT_EQ(run({"--save", ".KRD"}), 2);
  EXPECT_EQ(told().back(), "--save .KRD: No name to save under");
  // A user's own file under one of the set's names is never replaced unasked.
  write("work/plan.hdr", "mine");
  EXPECT_EQ(run({"--samples", "4", "--save", "plan"}), 2);
  EXPECT_EQ(told().back(), "--save plan: A file of that name is not a set");
  EXPECT_EQ(read("work/plan.hdr"), "mine");
  EXPECT_EQ(copier->calls.size(), calls);
  EXPECT_EQ(read("work/krconfig.dat"), config);
}

}  // namespace
}  // namespace kr::app
