// The programs' start against a bare ncurses program (alone, and linked with the print
// library), in interleaved rounds on pseudo-terminals that answer the terminal questions or
// stay silent: CPU time to the first screen, peak resident memory, questions asked.
#pragma once

#include <string>

#include "bench/paired.h"

namespace kr::bench {

struct StartFigures {
  std::string failure;  // empty when measured
  int rounds = 0;
  // Ours against the bare program, and the same against it linked with the print library.
  Pairs krprog_answered, krprog_answered_lib, krprog_silent, krprog_silent_lib;
  Pairs krload, krsetup;  // on a silent terminal
  Pairs rss_krprog, rss_krprog_lib;
  Pairs lib_over_bare;  // CPU of the bare program with the library, against without
  Pairs rss_lib_over_bare;
  double krprog_silent_wall_ms = 0, krload_wall_ms = 0, krsetup_wall_ms = 0;  // medians
  int krprog_queries = 0, krload_queries = 0, krsetup_queries = 0;            // over all rounds
};

// Works in dir/start (made and removed).
StartFigures measure_starts(const std::string& dir, int rounds);

}  // namespace kr::bench
