// Figures measured in pairs: ours and its anchor in the same round, the order alternating
// from round to round, so that a slow moment of the machine weighs on both alike.
#pragma once

#include <string>
#include <vector>

namespace kr::bench {

struct Pairs {
  std::vector<double> ours, anchor;  // one of each a round
};

struct PairSummary {
  double ours = 0, anchor = 0;                            // medians
  double ratio_median = 0, ratio_min = 0, ratio_max = 0;  // ours / anchor, round by round
};

PairSummary summarize(const Pairs& p);

// One line of the anchors' table: the figure, the medians with their unit, the paired ratio
// and the goal.
void print_pair_row(const std::string& figure, const PairSummary& s, const char* unit,
                    const std::string& goal, const std::string& note = "");
void print_pair_header();

}  // namespace kr::bench
