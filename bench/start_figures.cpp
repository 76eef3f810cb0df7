/*
 * Starts several programs in repeated rounds and gathers paired figures of their cost against bare
 * programs started in the same round. measure_starts makes the working directories, has request_of
 * describe each start, runs it through start_once and hands the results to pair. Only rounds in
 * which no start failed are counted; the first failure ends the measuring and its text is returned
 * with the figures.
 */
#include "bench/start_figures.h"

#include <filesystem>
#include <vector>

#include "bench/copy_rounds.h"
#include "bench/pty_start.h"

namespace kr::bench {

namespace {

// jobs must stay last: it is the number of jobs, sizing the result array and wrapping the
// rotation.
enum Job { bare, bare_lib, krprog_answering, krprog_silent, krload_silent, krsetup_silent, jobs };

StartRequest request_of(Job j, const std::string& dir) {
  switch (j) {
    case bare:
      return {{KR_ANCHOR_BARE}, dir + "/anchor", "Main Menu", false};
    case bare_lib:
      return {{KR_ANCHOR_BARE_LIB}, dir + "/anchor", "Main Menu", false};
    case krprog_answering:
      return {{KR_KRPROG_PATH}, dir + "/krprog", "Main Menu", true};
    case krprog_silent:
      return {{KR_KRPROG_PATH}, dir + "/krprog", "Main Menu", false};
    case krload_silent:
      return {{KR_KRLOAD_PATH}, dir + "/krload", "Main Menu", false};
    case krsetup_silent:
    default:
      return {{KR_KRSETUP_PATH}, dir + "/krsetup", "Select Printer and Port", false};
  }
}

void pair(Pairs& p, double ours, double anchor) {
  // Both values are dropped together, so entry i of ours and entry i of anchor come from the same
  // round.
  if (anchor <= 0) return;  // not measured
  p.ours.push_back(ours);
  p.anchor.push_back(anchor);
}

// The bare program with the print library is built where that library is found.
bool have_lib_anchor() {
  return *KR_ANCHOR_BARE_LIB != '\0';
}

}  // namespace

StartFigures measure_starts(const std::string& dir, int rounds) {
  StartFigures f;
  const std::string work = dir + "/start";
  for (const char* d : {"anchor", "krprog", "krload", "krsetup"})
    std::filesystem::create_directories(work + "/" + d);
  std::vector<double> prog_wall, load_wall, setup_wall;
  // The first round makes the programs' files and brings them into memory; it is not counted.
  for (int round = 0; round <= rounds && f.failure.empty(); ++round) {
    Started got[jobs];
    for (int i = 0; i < jobs; ++i) {
      // The order shifts by one each round, so no job keeps a fixed place: with six jobs, round 2
      // begins at krprog_answering and ends at bare_lib. Results are stored by job, not by
      // position.
      const Job j = static_cast<Job>((i + round) % jobs);
      if (j == bare_lib && !have_lib_anchor()) continue;
      got[j] = start_once(request_of(j, work));
      if (!got[j].failure.empty()) {
        f.failure = got[j].failure;
        break;
      }
    }
    // With rounds at 5 the loop runs 0 to 5 and counts five. A failed round is dropped whole,
    // while the pairs of earlier rounds remain.
    if (round == 0 || !f.failure.empty()) continue;
    const double b = got[bare].cpu_ms, bl = got[bare_lib].cpu_ms;
    pair(f.krprog_answered, got[krprog_answering].cpu_ms, b);
    pair(f.krprog_answered_lib, got[krprog_answering].cpu_ms, bl);
    pair(f.krprog_silent, got[krprog_silent].cpu_ms, b);
    pair(f.krprog_silent_lib, got[krprog_silent].cpu_ms, bl);
    pair(f.krload, got[krload_silent].cpu_ms, b);
    pair(f.krsetup, got[krsetup_silent].cpu_ms, b);
    pair(f.lib_over_bare, bl, b);
    const double rb = got[bare].peak_rss_mb, rbl = got[bare_lib].peak_rss_mb;
    pair(f.rss_krprog, got[krprog_answering].peak_rss_mb, rb);
    pair(f.rss_krprog_lib, got[krprog_answering].peak_rss_mb, rbl);
    pair(f.rss_lib_over_bare, rbl, rb);
    prog_wall.push_back(got[krprog_silent].wall_ms);
    load_wall.push_back(got[krload_silent].wall_ms);
    setup_wall.push_back(got[krsetup_silent].wall_ms);
    f.krprog_queries += got[krprog_answering].queries + got[krprog_silent].queries;
    f.krload_queries += got[krload_silent].queries;
    f.krsetup_queries += got[krsetup_silent].queries;
    f.rounds = round;
  }
  std::filesystem::remove_all(work);
  if (f.failure.empty()) {
    f.krprog_silent_wall_ms = median(prog_wall);
    f.krload_wall_ms = median(load_wall);
    f.krsetup_wall_ms = median(setup_wall);
  }
  return f;
}

}  // namespace kr::bench
