/*
 * Writes a results file of 32,767 records, then times the graph view on its first, middle and last
 * page. The file must be flushed and closed before the views, which run on the same tester. Each
 * page is shown ten times and its slowest showing is kept, in wall time.
 */
#include "bench/graph_view.h"

#include <algorithm>
#include <filesystem>

#include "core/tester.h"
#include "platform/clock/clock.h"
#include "platform/console/console.h"
#include "platform/system/exit_list.h"
#include "platform/system/system.h"
#include "platform/terminal/scripted_terminal.h"
#include "results/graph_view.h"

namespace kr::bench {
namespace {

constexpr int full_file = 32'767, rounds = 10;

double page_ms(app::Tester& t, Clock& clock, int64_t page) {
  double worst = 0;
  for (int i = 0; i < rounds; ++i) {
    // A fresh view each round, so no scale or position is carried over from the one before.
    app::GraphView v;
    v.page = page;
    const int64_t start = clock.monotonic_ns();
    app::HORIZ_SCALE(t, v);
    app::draw_data(t);
    app::show_graph(t);
    worst = std::max(worst, double(clock.monotonic_ns() - start) / 1e6);
  }
  return worst;
}

}  // namespace

GraphViewCost measure_graph_view(const std::string& dir) {
  GraphViewCost c;
  std::filesystem::create_directories(dir);
  ScriptedTerminal term;
  SystemClock clock;
  ExitList exits;
  Console con(term, clock, exits);
  Dos dos(DriveMap{{'C', "/"}});
  FixedMemory mem{512ull << 20};
  ScriptedRandom rng{{0}};
  app::Tester t(app::Platform{con, dos, mem, rng}, dir);
  if (!t.results.create()) {
    c.failure = t.results.error_text();
    return c;
  }
  // Buffered adds keep the filling quick; the flush after the loop is what reports a write that
  // failed late.
  t.results.set_buffered(true);
  for (int n = 1; n <= full_file; ++n) {
    app::SnoRecord r;
    // 32,767 is the largest value an int16_t holds, so the last record number just fits.
    r.RECNO = static_cast<int16_t>(n);
    r.W_HOWLONG = 1;
    r.W_KBSEC = 40 + n % 90;
    app::encode(r, t.results);
    t.results.add();
  }
  if (!t.results.flush()) c.failure = t.results.error_text();
  t.results.close();
  t.kit.driver_loaded = true;
  c.first_page_ms = page_ms(t, clock, 1);
  // Page 143 lies halfway between 1 and 285.
  c.middle_page_ms = page_ms(t, clock, 143);
  c.last_page_ms = page_ms(t, clock, 285);
  t.results.close();
  std::filesystem::remove(t.results.data_path());
  std::filesystem::remove(t.results.key_path());
  return c;
}

}  // namespace kr::bench
