// The program state: what it stands on, the variant that says which program it is, its
// working files and record buffers, the program-wide flags, and the values procedures
// keep between calls. Every procedure takes the Tester by reference; nothing lives in
// globals.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/config_record.h"
#include "core/copier.h"
#include "core/results_record.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "platform/graphics/kit.h"
#include "platform/print/ports.h"
#include "platform/records/record_file.h"
#include "platform/system/system.h"
#include "platform/text/fixed_string.h"

namespace kr::app {

struct Variant;

// Thrown to abandon every active procedure and start the program again from its first
// step; caught only by the loop around the program's main procedure.
struct Restart {};

struct Platform {
  Console& con;
  Dos& dos;
  Memory& mem;
  Random& rng;
  Screen& screen() { return con.screen(); }
  Clock& clock() { return con.clock(); }
  ExitList& exits() { return con.exits(); }
};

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
  // Working copies of six settings, read by the runs.
  uint8_t cur_direct_mode = 0, cur_randomize = 0, cur_fill_cache = 0, cur_read_write = 0;
  int32_t cur_low_kbs = 0, cur_thre_max = 0;
  std::string prompt;  // the prompt line's text, kept for the words that show it again
  // The graph view's switches, kept from one view to the next.
  uint8_t view_stats_on = 0, view_comment_on = 0, view_large_rate = 0;
  int16_t view_top_level = 4;  // the highest scale level of the view: its set's highest rate's
};

// Values procedures keep from one call to the next; a restart sets them back.
struct Locals {
  int16_t file_number = 0;   // Multi-File target counter
  int32_t window_count = 0;  // threshold window
  double window_sum = 0;
  uint8_t notifications = 0;
  bool notified = false;        // the threshold fired in this run (the count above wraps)
  int32_t samples_counted = 0;  // a run that keeps no results counts its samples here
  // A run's records in memory (monotonic times): since when the oldest has waited there,
  // when the last sample ended, and whether the user knows they could not be written.
  int64_t log_held_since_ns = 0;
  int64_t log_sample_end_ns = 0;
  bool log_unwritten_told = false;
};

// The interactive tester's variant (core/variant.cpp), every Tester's unless it is given one.
const Variant& tester_variant();

struct Tester {
  Tester(Platform platform, const std::string& home_dir, const Variant& v = tester_variant());
  Platform p;
  const Variant& variant;
  Copier* copier = nullptr;  // the runs' leg copy; the real timed copy when not set
  // Seconds a leg's copy may move no byte before it counts as failed (--stall).
  int32_t stall_seconds = 60;
  // Leg copies a run stopped waiting for, which may still hold their targets open.
  std::vector<std::shared_ptr<CopyInFlight>> copies_left;
  // Save As of a program that keeps results, set by its top: the save question offers it.
  void (*save_as)(Tester& t) = nullptr;
  DirLock lock;  // held on the working files while the program runs
  bool locked = false;
  std::string home;    // host directory the program started in: its working files live here
  RecordFile results;  // korvalen.dat with korvalen.k01, when the variant keeps results
  RecordFile config;   // the variant's configuration file (krconfig.dat with krconfig.mem)
  SncRecord SNC;
  SnoRecord SNO;
  gk::Kit kit;               // the graphics kit's state and display list
  print::PortSetting ports;  // the printer ports (KORVALEN_PORTS)
  Globals g;
  Locals local;
};

// Host path of a working file in the program's directory.
std::string working_file(const Tester& t, const std::string& name);

}  // namespace kr::app
