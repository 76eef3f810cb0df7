// The waits a user meets on a full results file (32,767 records), each on a pseudo-terminal
// from the program's start or from a key:
// - the first graph on a silent terminal (one that answers no question about itself, only
//   the cursor position) against the same graph with the cells chosen and nothing asked,
//   in wall time from the key;
// - krprog's start to "Main Menu" with the full set in its directory against the bare ncurses
//   program, in CPU time;
// - the browser's opening from its key in the real program against a C program that at a
//   key reads the file, sums the durations and draws the same page, in CPU time from the key.
#pragma once

#include <string>

#include "bench/paired.h"

namespace kr::bench {

struct KeyFigures {
  std::string failure;  // empty when measured
  int rounds = 0;
  Pairs first_graph{};    // wall ms, silent against cells only
  Pairs full_start{};     // CPU ms, ours against the bare program
  Pairs browser{};        // CPU ms from the key, ours against the C reader
  int graph_queries = 0;  // questions the silent terminal was asked, over all rounds
};

// Works in dir/keys (made and removed).
KeyFigures measure_key_figures(const std::string& dir, int rounds);

}  // namespace kr::bench
