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
  // A run rewrites its target in place, sample after sample; true removes it before each
  // copy instead, so every copy creates a new file.
  bool new_file = false;
};

struct Rounds {
  std::vector<double> copier_s;        // durations, one per round
  std::vector<double> dd_s, dd_own_s;  // dd's wall time and its own report
  std::string failure;                 // empty when every copy worked
};

// What the rounds say, pair by pair: the median rates, and the timed copy's rate over
// dd's in each pair of rounds (median, least, most), so one slow round cannot overturn it.
struct PairedFigures {
  double copy_kib_s = 0, dd_kib_s = 0, dd_own_kib_s = 0;  // medians
  double ratio_median = 0, ratio_min = 0, ratio_max = 0;  // copy rate / dd wall rate
  double own_ratio_median = 0;                            // copy rate / dd own rate
};
PairedFigures paired_figures(const Rounds& r, long long size);

double median(std::vector<double> v);

// The median of round-by-round figures, with the least and the most (all 0 for none).
struct Spread {
  double median = 0, least = 0, most = 0;
};
Spread spread(const std::vector<double>& v);

// n rounds after a warm-up; the order of the two alternates, so neither always follows
// the other.
Rounds run_rounds(app::Copier& copier, const Route& route, int n);

}  // namespace kr::bench
