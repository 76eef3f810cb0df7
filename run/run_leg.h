// What the text run and the graph run share: the run's names and targets, its legs (the
// detached timed copy and its figures), its part of the orderly exit and its end. Each run
// only shows the figures its own way.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/tester.h"
#include "platform/system/exit_list.h"

namespace kr::app {

struct LegFigures {
  int32_t start = 0, finish = 0;
  double seconds = 0, etr = 0;
  bool failed = false;
};

// How a run shows its legs: the run box, the graph screen, or lines for a run nobody
// watches.
class LegView {
 public:
  virtual ~LegView() = default;
  // A failed copy's message: the stop box, which the graph screen leaves for.
  virtual void failed(Console& con, std::string_view message) { con.stop_box(message); }
  // Where the leg just taken copied from and to (DOS names), and how the copy went; before
  // failed() and show().
  virtual void copied(std::string_view from, std::string_view to, const FileStatus& outcome) {
    (void)from;
    (void)to;
    (void)outcome;
  }
  virtual void show(std::string_view marker, const LegFigures& f, int32_t sample) = 0;
  // The sample's record, once the run has kept it.
  virtual void kept(const SnoRecord& r) { (void)r; }
};

struct Run {
  Tester& t;
  Copier& copier;
  LegView& view;
  int32_t sample = 0;
  bool key_noted = false;  // a key pressed before a stop box, still to be asked about

  // One timed copy, shown once the copy is over.
  LegFigures leg(std::string_view marker, std::string_view from, std::string_view to);

 private:
  std::optional<Leg> take_leg(std::string_view from, std::string_view to);
};

// Where a run copies to: the outbound target, the target the return leg copies back to,
// and the Multi-File names.
struct RunTargets {
  std::string outbound, back, stem;  // stem: of the Multi-File names
  bool multi_file = false;
};

// Sets the run's names (before any wait, so that quitting while it waits for its start
// removes the load file's copy at the From location too) and adds the run's part of the
// orderly exit: left in any way, the run flushes its records and removes its copies once.
void name_run(Tester& t);
ExitGuard guard_run(Tester& t);
RunTargets run_targets(Tester& t);
// Before a sample: the next Multi-File name.
void next_target(Tester& t, RunTargets& r);
// Whether the run takes sample number sample + 1 in pass number pass: its sample count
// and the scheduled end allow it.
bool more_samples(Tester& t, int64_t pass, int32_t sample);
// Whether a wait follows sample number sample.
bool wait_follows(Tester& t, int32_t sample);

void store_outbound(SnoRecord& r, const LegFigures& f);
void store_return(SnoRecord& r, const LegFigures& f);
// Samples that could not be written stay in memory, where a later flush (a Save As, the
// program's end) can still write them; the user is told, unless the run told already.
void store_samples(Tester& t);
// The run's end before its tone: the records written and counted, the copies removed.
void finish_run(Tester& t, ExitGuard& run_exit);

}  // namespace kr::app
