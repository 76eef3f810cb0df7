// Rounds of the same copy made by the timed copy and by dd in turn, on the same files.
#pragma once

#include <string>
#include <vector>

#include "run/timed_copy.h"

namespace kr::bench {

struct Route {
  std::string from_dos, to_dos;    // as the timed copy is given them ("NUL" for a read)
  std::string from_host, to_host;  // the same files for dd ("/dev/null" for a read)
  long long size = 0;
};

struct Rounds {
  std::vector<double> copier_s;        // durations, one per round
  std::vector<double> dd_s, dd_own_s;  // dd's wall time and its own report
  std::string failure;                 // empty when every copy worked
};

// n rounds after a warm-up; the order of the two alternates, so neither always follows
// the other.
Rounds run_rounds(app::Copier& copier, const Route& route, int n);

}  // namespace kr::bench
