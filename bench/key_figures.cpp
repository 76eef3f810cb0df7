/*
 * Runs six jobs a round through start_once and turns their figures into three pairs. The full
 * results file is written first, because the jobs on the real program run in its directory and the
 * browser's anchor is given its path. The first failure ends the rounds, and the working directory
 * is removed on failure as on success.
 */
#include "bench/key_figures.h"

#include <filesystem>

#include "bench/full_results.h"
#include "bench/pty_start.h"

namespace kr::bench {

namespace {

constexpr const char* home = "\x1b[H";
constexpr const char* down = "\x1b[B";
constexpr const char* enter = "\r";
// Main menu item 4, Display: its pull-down offers Text (the browser) and Graph.
const std::string display_menu = std::string(home) + down + down + down + enter;

// jobs stands last to count the others: it sizes the array of results and is the modulus of the
// rotation.
enum Job { bare, prog_full, graph_silent, graph_cells, browse_ours, browse_anchor, jobs };

// The terminal is silent in each job (answer is false). Where there are steps, the step figures
// belong to the last one, so the graph is timed from the key that picks it, after the pull-down is
// drawn and quiet.
StartRequest request_of(Job j, const std::string& work) {
  const std::string full = work + "/full";
  const KeyStep open_display{display_menu, " Graph "};
  const KeyStep graph{std::string(down) + enter, "PgUp = +Y Scale"};
  switch (j) {
    case bare:
      return {{KR_ANCHOR_BARE}, work + "/anchor", "Main Menu", false};
    case prog_full:
      return {{KR_KRPROG_PATH}, full, "Main Menu", false};
    case graph_silent:
      return {{KR_KRPROG_PATH}, full, "Main Menu", false, {open_display, graph}};
    case graph_cells:
      return {{KR_KRPROG_PATH},           full, "Main Menu", false, {open_display, graph},
              {"KORVALEN_GRAPHICS=cells"}};
    case browse_ours:
      return {
          {KR_KRPROG_PATH}, full, "Main Menu", false, {open_display, {enter, "browse results"}}};
    case browse_anchor:
    default:
      return {{KR_ANCHOR_BROWSE, full + "/korvalen.dat"},
              work + "/anchor",
              "Main Menu",
              false,
              {{"x", "browse results"}}};
  }
}

void pair(Pairs& p, double ours, double anchor) {
  // No ratio can be taken over zero or less. Both values are dropped together, so the lists stay
  // equal in length and matched by index.
  if (anchor <= 0) return;
  p.ours.push_back(ours);
  p.anchor.push_back(anchor);
}

}  // namespace

KeyFigures measure_key_figures(const std::string& dir, int rounds) {
  KeyFigures f;
  const std::string work = dir + "/keys";
  for (const char* d : {"anchor", "full"}) std::filesystem::create_directories(work + "/" + d);
  if (!write_full_results(work + "/full")) {
    std::filesystem::remove_all(work);
    return {"cannot write the full results file"};
  }
  // The first round makes the program's files and brings them into memory; it is not counted.
  for (int round = 0; round <= rounds && f.failure.empty(); ++round) {
    Started got[jobs];
    for (int i = 0; i < jobs; ++i) {
      // Each round starts one job further on: round 1 runs 1, 2, 3, 4, 5, 0. Results are stored by
      // job, so the order does not matter to the pairs.
      const Job j = static_cast<Job>((i + round) % jobs);
      got[j] = start_once(request_of(j, work));
      if (!got[j].failure.empty()) {
        f.failure = got[j].failure;
        break;
      }
    }
    if (round == 0 || !f.failure.empty()) continue;
    pair(f.first_graph, got[graph_silent].step_wall_ms, got[graph_cells].step_wall_ms);
    pair(f.full_start, got[prog_full].cpu_ms, got[bare].cpu_ms);
    pair(f.browser, got[browse_ours].step_cpu_ms, got[browse_anchor].step_cpu_ms);
    f.graph_queries += got[graph_silent].queries;
    // Round 0 is left out, so the round's number is also the count of rounds kept.
    f.rounds = round;
  }
  std::filesystem::remove_all(work);
  return f;
}

}  // namespace kr::bench
