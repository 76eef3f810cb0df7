/*
 * Runs the text test and the graph test in turn on one tester, with a copier that notes each leg's
 * duration, and compares the two sets of legs. Both kinds share the configuration, the load file
 * and the scratch directory. Leg times come from the copiers, while the CPU clock is read around
 * whole runs, so drawing shows in the CPU figure and not in the leg times.
 */
#include "bench/graph_leg.h"

#include <time.h>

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
#include "run/graph_run.h"
#include "run/timed_copy.h"

namespace kr::bench {

namespace {

constexpr int32_t load_size = 2'048'000;

// The timed copy, keeping each leg's duration.
class RecordingCopier final : public app::Copier {
 public:
  // A failing leg still adds its duration, and failure keeps the text of the latest one.
  RecordingCopier(Clock& clock, const Dos& dos) : timed_(clock, dos) {}
  app::Leg copy(std::string_view from, std::string_view to) override {
    app::Leg leg = timed_.copy(from, to);
    if (!leg.status.ok()) failure = leg.status.text;
    ms.push_back(static_cast<double>(leg.duration_ns) / 1e6);
    return leg;
  }
  std::vector<double> ms;
  std::string failure;

 private:
  app::TimedCopier timed_;
};

double cpu_ms() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

}  // namespace

GraphLegCost measure_graph_leg(const std::string& dir, int samples, int rounds) {
  namespace fs = std::filesystem;
  GraphLegCost cost;
  const fs::path root = fs::absolute(dir) / "graph-leg";
  for (const char* d : {"work", "from", "to"}) fs::create_directories(root / d);
  SystemClock clock;
  ScriptedTerminal term;
  ExitList exits;
  Console con(term, clock, exits);
  Dos dos(DriveMap{{'C', root.string()}});
  FixedMemory mem(512ull << 20);
  ScriptedRandom rng({0});
  app::Tester t(app::Platform{con, dos, mem, rng}, (root / "work").string());
  t.kit.driver_loaded = true;
  CURRENT_CONF(t, 1);
  t.SNC.A_DRVPATH = "C:\\from\\";
  t.SNC.B_DRVPATH = "C:\\to\\";
  t.SNC.FS_NAME = "}@2048kb.llf";
  t.SNC.FS_SIZE = load_size;
  t.SNC.ITERATIONS = samples;
  t.SNC.INTERVALS = 0;
  app::write_config(t);
  RecordingCopier text(clock, dos), graph(clock, dos);
  double graph_cpu = 0, copies_cpu = 0;
  std::vector<double> ratios;
  for (int r = 0; r < rounds; ++r) {
    // The lists grow from round to round; these sizes mark where this round's own legs begin, for
    // the two medians below.
    const size_t text_from = text.ms.size(), graph_from = graph.ms.size();
    for (int kind = 0; kind < 2; ++kind) {
      // Round 0 runs text then graph, round 1 graph then text.
      const bool is_graph = (r + kind) % 2 == 1;  // the order alternates
      // Each run removes its copies, the load file at the From location among them.
      std::ofstream((root / "from" / "}@2048kb.llf").string(), std::ios::binary)
          << std::string(load_size, 'k');
      // The temporary stream above is destroyed at the end of its statement, so the load file is
      // complete and closed before the run starts.
      term.pause_ms(1).keys({key::Enter});  // the key that ends the run, after it
      t.copier = is_graph ? &graph : &text;
      const double c0 = cpu_ms();
      if (is_graph)
        app::G_DO_IT(t);
      else
        app::DO_IT(t);
      if (is_graph) graph_cpu += cpu_ms() - c0;
      if (!is_graph) copies_cpu += cpu_ms() - c0;
    }
    // Each round's pair of runs compared on its own, so a slow spell of the disk weighs on
    // both sides of one ratio.
    const double t_ms = median({text.ms.begin() + long(text_from), text.ms.end()});
    const double g_ms = median({graph.ms.begin() + long(graph_from), graph.ms.end()});
    // A round whose text median is zero adds no ratio, as there is nothing to divide by.
    if (t_ms > 0) ratios.push_back(g_ms / t_ms);
  }
  cost.failure = text.failure.empty() ? graph.failure : text.failure;
  cost.legs = static_cast<int>(graph.ms.size());
  cost.text_ms = median(text.ms);
  cost.graph_ms = median(graph.ms);
  const Spread by_round = spread(ratios);
  cost.ratio = by_round.median;
  cost.ratio_min = by_round.least;
  cost.ratio_max = by_round.most;
  // The CPU spent on the copies cancels out, leaving what the graph runs use beyond the text runs.
  // With 3 rounds of 100 samples the difference is divided by 300, so both counts must be above
  // zero.
  cost.graph_draw_cpu_ms = (graph_cpu - copies_cpu) / (rounds * samples);
  fs::remove_all(root);
  return cost;
}

}  // namespace kr::bench
