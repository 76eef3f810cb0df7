// Loading the configuration at start-up and showing it in the main screen's panel.
#pragma once

#include <string>

#include "core/tester.h"

namespace kr::app {

// Opens krconfig.dat, creating it with the defaults when it is missing, empty or reset is
// 1, and reads record 1. A damaged file is kept as krconfig.bad (krconfig.bad.1, ... when
// that is taken) and replaced by the defaults; one that cannot be opened is left alone and
// the stop box says which file and why. A program that keeps no setup between starts
// creates its file anew every time, unless the file is not its own.
void CURRENT_CONF(Tester& t, int reset);

// Reads record 1 again, writes the summary panel (and the bottom block where the program
// has one), and refreshes the six working copies.
void SHOW_CONFIG(Tester& t);

// The working copies from a record of a file of record_length bytes. A file without the
// bucket (a shorter record) leaves the block size as it was set.
void take_working_copies(const SncRecord& c, Globals& g, uint32_t record_length);

// The panel's texts for the Frequency, Multi-File and Threshold rows.
struct FrequencyText {
  std::string number;  // 3 characters
  std::string unit;    // 10 characters
};
FrequencyText frequency_text(int intervals);
std::string multi_file_text(int fill_cache, int cache_hits);
std::string threshold_text(int32_t low_kbs, int32_t thre_max);
// The Block Size row: blank while the block size is the default.
std::string block_size_label(int32_t bytes);
std::string block_size_value(int32_t bytes);

// Record 1 into t.SNC, and t.SNC back into record 1. A failure shows the stop box.
bool read_config(Tester& t);
bool write_config(Tester& t);

}  // namespace kr::app
