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
#include "core/globals.h"
#include "core/results_record.h"
#include "core/variant.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "platform/graphics/kit.h"
#include "platform/print/ports.h"
#include "platform/records/record_file.h"
#include "platform/system/system.h"
#include "platform/text/fixed_string.h"

namespace kr::app {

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
