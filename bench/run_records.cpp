#include "bench/run_records.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "bench/copy_rounds.h"
#include "core/config_summary.h"
#include "core/tester.h"
#include "platform/screen/keys.h"
#include "platform/terminal/scripted_terminal.h"
#include "run/do_it.h"
#include "run/timed_copy.h"

namespace kr::bench {

namespace {

off_t size_of(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_size : -1;
}

// The timed copy, keeping each leg's duration and whether the results file grew since the
// leg before (looked at before the copy is timed).
class WatchingCopier final : public app::Copier {
 public:
  WatchingCopier(Clock& clock, const Dos& dos, std::string results)
      : timed_(clock, dos), results_(std::move(results)) {}
  app::Leg copy(std::string_view from, std::string_view to) override {
    // A run makes its results file afresh before its first leg: that is no write of records.
    const off_t now = size_of(results_);
    const bool grew = watching && !first_ && now > last_size_;
    first_ = false;
    last_size_ = now;
    app::Leg leg = timed_.copy(from, to);
    if (!leg.status.ok()) failure = leg.status.text;
    const double ms = static_cast<double>(leg.duration_ns) / 1e6;
    all_ms.push_back(ms);
    if (watching) (grew ? after_write_ms : after_nothing_ms).push_back(ms);
    writes += grew ? 1 : 0;
    return leg;
  }
  void start_watching() {
    watching = true;
    first_ = true;
  }
  bool watching = false;
  std::vector<double> all_ms, after_write_ms, after_nothing_ms;
  int writes = 0;
  std::string failure;

 private:
  app::TimedCopier timed_;
  std::string results_;
  off_t last_size_ = -1;
  bool first_ = true;
};

}  // namespace

RunRecordsCost measure_run_records(const std::string& dir, int size, int samples, int rounds) {
  namespace fs = std::filesystem;
  RunRecordsCost cost;
  const fs::path root = fs::absolute(dir) / "run-records";
  for (const char* d : {"work", "from", "to"}) fs::create_directories(root / d);
  const std::string load = "}@other.llf";
  SystemClock clock;
  ScriptedTerminal term;
  ExitList exits;
  Console con(term, clock, exits);
  Dos dos(DriveMap{{'C', root.string()}});
  FixedMemory mem(512ull << 20);
  ScriptedRandom rng({0});
  app::Tester t(app::Platform{con, dos, mem, rng}, (root / "work").string());
  CURRENT_CONF(t, 1);
  t.SNC.A_DRVPATH = "C:\\from\\";
  t.SNC.B_DRVPATH = "C:\\to\\";
  t.SNC.FS_NAME = load;
  t.SNC.FS_SIZE = size;
  t.SNC.ITERATIONS = samples;
  t.SNC.INTERVALS = 0;
  t.g.cur_read_write = 1;
  app::write_config(t);
  WatchingCopier in_run(clock, dos, (root / "work" / "korvalen.dat").string());
  WatchingCopier alone(clock, dos, (root / "work" / "korvalen.dat").string());
  const std::string from_host = (root / "from" / load).string();
  double run_s = 0;
  std::vector<double> ratios;
  for (int r = 0; r < rounds; ++r) {
    const size_t run_from = in_run.all_ms.size(), alone_from = alone.all_ms.size();
    for (int kind = 0; kind < 2; ++kind) {
      // Each run removes its copies, the load file at the From location among them.
      std::ofstream(from_host, std::ios::binary) << std::string(static_cast<size_t>(size), 'k');
      if ((r + kind) % 2 == 0) {
        term.pause_ms(1).keys({key::Enter});  // the key that ends the run, after it
        t.copier = &in_run;
        const int64_t t0 = clock.monotonic_ns();
        in_run.start_watching();
        app::DO_IT(t);
        run_s += static_cast<double>(clock.monotonic_ns() - t0) / 1e9;
      } else {
        for (int i = 0; i < samples; ++i) alone.copy("C:\\from\\" + load, "C:\\to\\" + load);
        fs::remove(root / "to" / load);
      }
    }
    // Each round's pair compared on its own, so a slow spell of the disk weighs on both
    // sides of one ratio.
    const double run_ms = median({in_run.all_ms.begin() + long(run_from), in_run.all_ms.end()});
    const double alone_ms = median({alone.all_ms.begin() + long(alone_from), alone.all_ms.end()});
    if (alone_ms > 0) ratios.push_back(run_ms / alone_ms);
  }
  cost.failure = in_run.failure.empty() ? alone.failure : in_run.failure;
  cost.legs = static_cast<int>(in_run.all_ms.size());
  cost.run_ms = median(in_run.all_ms);
  cost.alone_ms = median(alone.all_ms);
  const Spread by_round = spread(ratios);
  cost.ratio = by_round.median;
  cost.ratio_min = by_round.least;
  cost.ratio_max = by_round.most;
  cost.writes = in_run.writes;
  cost.after_write_ms = median(in_run.after_write_ms);
  cost.after_nothing_ms = median(in_run.after_nothing_ms);
  cost.samples_per_s = run_s > 0 ? cost.legs / run_s : 0;
  fs::remove_all(root);
  return cost;
}

}  // namespace kr::bench
