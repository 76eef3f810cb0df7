// A results file of the largest size a run can make (32,767 samples, both directions) in a
// directory, written through the programs' own record layer, for the figures taken on a
// full set.
#pragma once

#include <string>

#include "core/results_record.h"

namespace kr::bench {

inline constexpr int full_set = 32'767;

// Sample n of the full set: both legs, their times and rates spread a little.
app::SnoRecord full_record(int n);

// korvalen.dat and its key file in dir; false when they cannot be written.
bool write_full_results(const std::string& dir);

}  // namespace kr::bench
