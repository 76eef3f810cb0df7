/*
 * Reduces paired measurements to medians and round-by-round ratios, and prints them as rows of a
 * table.
 */
#include "bench/paired.h"

#include <algorithm>
#include <cstdio>

#include "bench/copy_rounds.h"

namespace kr::bench {

// The ratio is the median of the rounds' ratios, not the ratio of the medians: ours 2, 6, 3 over
// anchor 1, 2, 3 gives ratios 2, 3, 1 and so 2, where the medians 3 and 2 would give 1.5. Rounds
// whose anchor is not positive are left out.
PairSummary summarize(const Pairs& p) {
  PairSummary s;
  std::vector<double> ratios;
  for (size_t i = 0; i < p.ours.size() && i < p.anchor.size(); ++i)
    if (p.anchor[i] > 0) ratios.push_back(p.ours[i] / p.anchor[i]);
  // Without a usable pair every figure stays 0.
  if (ratios.empty()) return s;
  s.ours = median(p.ours);
  s.anchor = median(p.anchor);
  const Spread by_round = spread(ratios);
  s.ratio_median = by_round.median;
  s.ratio_min = by_round.least;
  s.ratio_max = by_round.most;
  return s;
}

void print_pair_header() {
  // The column widths here must match those in print_pair_row.
  std::printf("%-52s %9s %9s  %-22s %-11s\n", "", "ours", "anchor", "ours/anchor", "goal");
  std::printf("%-52s %9s %9s  %-22s %-11s\n", "", "median", "median", "median [least - most]", "");
}

void print_pair_row(const std::string& figure, const PairSummary& s, const char* unit,
                    const std::string& goal, const std::string& note) {
  char ours[32], anchor[32], ratio[48];
  std::snprintf(ours, sizeof ours, "%.2f %s", s.ours, unit);
  std::snprintf(anchor, sizeof anchor, "%.2f %s", s.anchor, unit);
  std::snprintf(ratio, sizeof ratio, "%.2f [%.2f - %.2f]", s.ratio_median, s.ratio_min,
                s.ratio_max);
  std::printf("%-52s %9s %9s  %-22s %-11s%s\n", figure.c_str(), ours, anchor, ratio, goal.c_str(),
              note.c_str());
}

}  // namespace kr::bench
