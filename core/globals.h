// The program-wide flags and names that a restart keeps: the program state holds them
// (Tester::g), and the configuration update changes the working copies among them.
#pragma once

#include <cstdint>
#include <string>

#include "core/wide_settings.h"
#include "platform/text/fixed_string.h"

namespace kr::app {

// Program-wide flags and names: zero when the program starts, kept across a restart.
struct Globals {
  uint8_t info_line_on = 0;
  uint8_t graph_mode = 0;
  int32_t no_graph_driver = 0;
  uint8_t from_short = 0, to_short = 0, work_short = 0;
  uint8_t path_error = 0;  // 1: the From directory is missing, 2: the To directory
  Str<50> work_file_name;
  Str<50> target_file_name;
  uint8_t etr_high = 0;
  int16_t etr_top_level = 4;  // the highest scale level a graph run reaches: its highest rate's
  uint8_t thresholds_on = 0, schedule_on = 0;
  int32_t start_time = 0, end_time = 0;  // clock values, 0 = none
  int32_t start_date = 0, end_date = 0;  // day numbers
  // Working copies of six settings, read by the runs, and the copies' block size.
  uint8_t cur_direct_mode = 0, cur_randomize = 0, cur_fill_cache = 0, cur_read_write = 0;
  int32_t cur_low_kbs = 0, cur_thre_max = 0;
  int32_t cur_block_size = default_block_size;
  std::string prompt;  // the prompt line's text, kept for the words that show it again
  // The graph view's switches, kept from one view to the next.
  uint8_t view_stats_on = 0, view_comment_on = 0, view_large_rate = 0;
  int16_t view_top_level = 4;  // the highest scale level of the view: its set's highest rate's
};

}  // namespace kr::app
