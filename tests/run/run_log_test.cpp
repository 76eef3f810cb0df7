// A run's records reach the results file as they are taken: at every wait between samples,
// and in a Continuous run before any has waited in memory a second, so that a run killed
// outright loses no more than its last second.
#include "run/run_log.h"

#include <sys/stat.h>

#include <optional>
#include <vector>

#include "platform/records/record_header.h"
#include "run/do_it.h"
#include "run/graph_run.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/graph_run_fixture.h"

namespace kr::app {
namespace {

class RunLog : public test::GraphRunTest {
 protected:
  // What the results file holds on disk, by its length.
  int64_t records_on_disk() const {
    struct stat st {};
    if (::stat(path("work/korvalen.dat").c_str(), &st) != 0) return -1;
    return (st.st_size - static_cast<int64_t>(records::header_length)) / 122;
  }

  // Before each leg: the monotonic time and the records on disk. Leg n (from 0) begins once
  // n samples have ended, and in a Continuous run right after the nth.
  struct Look {
    int64_t ns;
    int64_t on_disk;
  };
  std::vector<Look> looks;
  void watch() {
    looks.clear();
    copier->before = [this](size_t) { looks.push_back({clock.monotonic_ns(), records_on_disk()}); };
  }
};

using RunFn = void (*)(Tester&);
const RunFn both_runs[] = {&DO_IT, &G_DO_IT};

// Between samples with an interval, every sample taken is on disk before the wait.
TEST_F(RunLog, EverySampleIsOnDiskBeforeTheWaitAfterIt) {
  for (RunFn run : both_runs) {
    configure({.iterations = 4, .intervals = 5});
    watch();
    end_key();
    run(t());
    ASSERT_EQ(looks.size(), 4u);
    for (size_t n = 0; n < looks.size(); ++n) EXPECT_EQ(looks[n].on_disk, int64_t(n)) << n;
    EXPECT_EQ(records().size(), 4u);
  }
}

// A Continuous run writes no sample later than a second after it ended (samples of steady
// length), and writes about once a second, not at every sample.
TEST_F(RunLog, AContinuousRunWritesWithinASecond) {
  struct Case {
    int64_t leg_ms;
    int32_t samples;
    int most_writes;
    bool graph_too;
  } cases[] = {
      {1, 2'100, 3, false},  // fast samples: once a second
      {400, 12, 6, true},    // every second or third sample
      {1'000, 4, 4, true},   // a sample of a second: each written as it ends
      {2'500, 3, 3, true},   // longer: each as it ends
  };
  for (const Case& c : cases) {
    for (RunFn run : both_runs) {
      if (run == &G_DO_IT && !c.graph_too) continue;
      configure({.iterations = c.samples});
      copier->durations_ms = {c.leg_ms};
      watch();
      end_key();
      run(t());
      ASSERT_EQ(looks.size(), size_t(c.samples));
      int writes = 0;
      for (size_t n = 1; n < looks.size(); ++n) {
        // Sample k (from 1) ended when leg k began.
        int64_t due = 0;
        for (size_t k = 1; k <= n; ++k)
          if (looks[k].ns <= looks[n].ns - log_hold_ns) due = int64_t(k);
        EXPECT_GE(looks[n].on_disk, due) << c.leg_ms << " ms, before leg " << n;
        if (looks[n].on_disk != looks[n - 1].on_disk) ++writes;
      }
      EXPECT_LE(writes, c.most_writes) << c.leg_ms << " ms";
      EXPECT_EQ(records().size(), size_t(c.samples)) << c.leg_ms << " ms";
    }
  }
}

// Written as the run goes, the file on disk is whole at every moment between samples: its
// key file agrees with it (nothing to rebuild), and its records are the samples taken.
TEST_F(RunLog, WhatIsOnDiskBetweenSamplesReadsBackWhole) {
  configure({.iterations = 6, .intervals = 5});
  std::vector<std::vector<SnoRecord>> seen;
  std::vector<int> errors;
  copier->before = [&](size_t) {
    RecordFile f(path("work/korvalen.dat"), sno_format());
    errors.push_back(f.open() ? 0 : f.error());
    std::vector<SnoRecord> r;
    for (int64_t n = 1; n <= f.records(); ++n)
      if (f.get(n)) r.push_back(decode_sno(f));
    seen.push_back(r);
  };
  end_key();
  DO_IT(t());
  ASSERT_EQ(seen.size(), 6u);
  for (size_t n = 0; n < seen.size(); ++n) {
    EXPECT_EQ(errors[n], 0) << n;
    ASSERT_EQ(seen[n].size(), n);
    for (size_t k = 0; k < n; ++k) {
      EXPECT_EQ(seen[n][k].RECNO, int16_t(k + 1));
      EXPECT_EQ(seen[n][k].W_HOWLONG, 1.0);
    }
  }
}

// A disk that fills while the run writes: said once for each time it fills, not at every
// write, and the samples stay in memory until there is room again.
TEST_F(RunLog, AFullDiskIsToldOnceEachTimeAndTheSamplesKept) {
  configure({.iterations = 8});  // samples of a second: each is written as it ends
  std::optional<test::FileSizeLimit> full;
  const auto room_for = [](int records) {
    return static_cast<rlim_t>(records::header_length + 122 * records);
  };
  watch();
  copier->before = [&](size_t leg) {
    looks.push_back({clock.monotonic_ns(), records_on_disk()});
    if (leg == 2) full.emplace(room_for(2));
    if (leg == 4 || leg == 7) full.reset();
    if (leg == 6) full.emplace(room_for(5));
  };
  int boxes = 0;
  for (int i = 0; i < 2; ++i) {
    term.pause_ms(10).then([&] {
      if (text(12, 1, 80).find("'Cannot write korvalen - Error: ") != std::string::npos) ++boxes;
    });
    term.keys({key::Enter});
  }
  end_key();
  DO_IT(t());
  EXPECT_EQ(boxes, 2);
  std::vector<int64_t> on_disk;
  for (const Look& l : looks) on_disk.push_back(l.on_disk);
  EXPECT_EQ(on_disk, (std::vector<int64_t>{0, 1, 2, 2, 2, 5, 6, 6}));
  EXPECT_EQ(records().size(), 8u);
  EXPECT_TRUE(term.script_done());
}

}  // namespace
}  // namespace kr::app
