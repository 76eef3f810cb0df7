/*
 * Feeds samples 1 to 32,767 to one kit and brings one cell grid up to date from the damage each
 * sample leaves, adding up process CPU time over three windows of 200 samples. The list that the
 * whole run leaves behind is then replayed on cells, on the raster and as sixel, so the replays
 * must follow the loop.
 */
#include "bench/graph_draw.h"

#include <time.h>

#include "platform/graphics/cells_render.h"
#include "platform/graphics/pixel_render.h"
#include "platform/graphics/sixel_screen.h"
#include "testbed/kit_screens.h"

namespace kr::bench {
namespace {

double cpu_ms() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

}  // namespace

GraphDrawCost measure_graph_draw() {
  constexpr int samples = 32'767, timed = 200;
  GraphDrawCost cost;
  gk::Kit kit;
  test::open_graph_screen(kit);
  gk::CellGrid grid = gk::render_cells(kit.list, 25, 80);
  // The full render has drawn the opening, so its damage is dropped and not charged to sample 1.
  kit.list.take_damage();
  double first = 0, scrolling = 0, last = 0;
  for (int n = 1; n <= samples; ++n) {
    const double t0 = cpu_ms();
    test::show_sample(kit, n, 20 + (n * 37) % 140);
    gk::render_cells(kit.list, kit.list.take_damage(), grid);
    const double dt = cpu_ms() - t0;
    if (n <= timed) first += dt;
    // Samples 231 to 430; the last window is 32,568 to 32,767.
    if (n > 230 && n <= 230 + timed) scrolling += dt;
    if (n > samples - timed) last += dt;
  }
  cost.first_sample_ms = first / timed;
  cost.scrolling_sample_ms = scrolling / timed;
  cost.last_sample_ms = last / timed;
  cost.list_size = kit.list.ops().size();
  constexpr int rounds = 20;
  double t0 = cpu_ms();
  for (int i = 0; i < rounds; ++i) grid = gk::render_cells(kit.list, 25, 80);
  cost.cells_replay_ms = (cpu_ms() - t0) / rounds;
  t0 = cpu_ms();
  gk::Raster r;
  for (int i = 0; i < rounds; ++i) r = gk::render_pixels(kit.list, 1);
  cost.pixels_replay_ms = (cpu_ms() - t0) / rounds;
  t0 = cpu_ms();
  for (int i = 0; i < 5; ++i) {
    gk::SixelScreen sixel(24, 80, {10, 20});
    (void)sixel.whole(kit.list);
  }
  cost.sixel_ms = (cpu_ms() - t0) / 5;
  return cost;
}

}  // namespace kr::bench
