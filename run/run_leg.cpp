#include "run/run_leg.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "core/updconfig.h"
#include "core/variant.h"
#include "platform/system/detached_work.h"
#include "platform/system/exit_request.h"
#include "run/clean_net.h"
#include "run/run_clock.h"
#include "run/run_log.h"
#include "run/targets.h"
#include "run/timed_copy.h"

namespace kr::app {

namespace {
// The orderly exit's entry while a run is active.
constexpr const char* exit_action = "run";

// The run's part of the orderly exit, and of its end and abandon alike: the records taken
// are written and counted in the configuration, and the run's copies removed. A stop box
// can no longer be answered here (the exit may come from one), so a failure is left as it is.
void leave_run(Tester& t) {
  flush_log(t);
  const auto taken = static_cast<int32_t>(samples_logged(t));
  if (t.config.get(1)) {
    SncRecord c = decode_snc(t.config);
    if (c.ACT_ITERS != taken) {
      c.ACT_ITERS = taken;
      encode(c, t.config);
      t.config.put();
    }
  }
  CLEAN_NET(t);
}
}  // namespace

// The copy runs where it can be left behind: asked to end while it hangs (a share that
// stopped answering), the program takes the orderly exit instead of waiting for ever, and a
// copy that moves no byte for the stall limit is a failed leg. Either way the copy is kept
// as left, so that the clean-up removes its target only once it lets go. Nothing when it
// could not start (no room for its thread).
std::optional<Leg> Run::take_leg(std::string_view from, std::string_view to) {
  auto leg = std::make_shared<Leg>();
  auto flight = std::make_shared<CopyInFlight>();
  flight->target = std::string(to);
  const int32_t begun = t.p.clock().clock_value();
  const auto limit = std::chrono::seconds(std::max<int32_t>(t.stall_seconds, 1));
  auto last_move = std::chrono::steady_clock::now();
  int64_t seen = 0;
  bool stalled = false;
  const Detached how = run_detached(
      [leg, flight, &c = copier, f = std::string(from), d = std::string(to)] {
        *leg = c.copy_counting(f, d, &flight->moved);
        flight->end();
      },
      [&] {
        if (exit_requested()) return true;
        const auto now = std::chrono::steady_clock::now();
        if (const int64_t moved = flight->moved.load(); moved != seen) {
          seen = moved;
          last_move = now;
        }
        stalled = now - last_move >= limit;
        return stalled;
      });
  switch (how) {
    case Detached::done:
      return *leg;
    case Detached::left:
      t.copies_left.push_back(flight);
      if (!stalled) t.p.exits().quit(1);
      return Leg{FileStatus::of(Dos::is_null_device(to) ? err::read_fault : err::write_fault),
                 begun, t.p.clock().clock_value(),
                 std::chrono::duration_cast<std::chrono::nanoseconds>(limit).count()};
    case Detached::not_started:
      break;
  }
  return std::nullopt;
}

LegFigures Run::leg(std::string_view marker, std::string_view from, std::string_view to) {
  // What the run shows is on the terminal while the copy runs, which may be long; sent
  // now, it stays outside the timed copy.
  t.p.con.refresh();
  const std::optional<Leg> taken = take_leg(from, to);
  // A copy that could not start moved nothing: a failed leg, said as what it is.
  Leg leg = taken.value_or(Leg{FileStatus::of(err::insufficient_memory), t.p.clock().clock_value(),
                               t.p.clock().clock_value(), 0});
  LegFigures f{leg.start, leg.finish, leg_seconds(leg), leg_etr(leg, t.SNC.FS_SIZE),
               !leg.status.ok()};
  view.copied(from, to, leg.status);
  if (f.failed) {
    // Keys typed during the copy would answer the box; they are the quit question's.
    key_noted = key_noted || t.p.con.key_waiting();
    t.p.con.clear_keys();
    std::string message = t.variant.copy_failed ? t.variant.copy_failed : leg.status.text;
    if (!taken) message = "Copy Not Started - " + leg.status.text;
    view.failed(t.p.con, message);
  }
  view.show(marker, f, sample);
  t.p.con.refresh();
  return f;
}

void name_run(Tester& t) {
  const std::string from(t.SNC.A_DRVPATH.clipped()), to(t.SNC.B_DRVPATH.clipped());
  const std::string name(t.SNC.FS_NAME.clipped());
  t.g.work_file_name = from + name;
  t.g.target_file_name = to + name;
}

ExitGuard guard_run(Tester& t) {
  return ExitGuard(t.p.exits(), exit_action, [&t] { leave_run(t); });
}

RunTargets run_targets(Tester& t) {
  const std::string from(t.SNC.A_DRVPATH.clipped()), to(t.SNC.B_DRVPATH.clipped());
  const std::string name(t.SNC.FS_NAME.clipped());
  RunTargets r;
  r.outbound = t.g.cur_read_write == 1 ? to + name : to;
  r.back = t.g.cur_read_write == 1 ? from + name : from;
  r.stem = multi_file_stem(r.outbound);
  // Multi-File names need a file to name (the null device has none) and a count of names;
  // without one the run copies to the load file's name, which is what CLEAN_NET removes.
  r.multi_file =
      t.g.cur_fill_cache == 1 && t.SNC.CACHE_HITS > 0 && !Dos::is_null_device(r.outbound);
  return r;
}

void next_target(Tester& t, RunTargets& r) {
  if (!r.multi_file) return;
  t.local.file_number = static_cast<int16_t>(t.local.file_number + 1);
  if (t.local.file_number > t.SNC.CACHE_HITS) t.local.file_number = 1;
  r.outbound = numbered_target(r.stem, t.local.file_number);
}

bool more_samples(Tester& t, int64_t pass, int32_t sample) {
  // A run ends at the largest sample number its results can hold.
  if (pass >= t.SNC.ITERATIONS || sample >= t.variant.max_samples) return false;
  return t.g.end_time == 0 || !scheduled_end_reached(t);
}

bool wait_follows(Tester& t, int32_t sample) {
  return sample != t.SNC.ITERATIONS && sample < t.variant.max_samples;
}

void store_outbound(SnoRecord& r, const LegFigures& f) {
  r.W_START = f.start;
  r.W_FINISH = f.finish;
  r.W_HOWLONG = f.seconds;
  r.W_KBSEC = f.etr;
}

void store_return(SnoRecord& r, const LegFigures& f) {
  r.R_START = f.start;
  r.R_FINISH = f.finish;
  r.R_HOWLONG = f.seconds;
  r.R_KBSEC = f.etr;
}

void store_samples(Tester& t) {
  write_log(t);
}

void finish_run(Tester& t, ExitGuard& run_exit) {
  store_samples(t);
  end_log(t);
  // Counted here first, so the guard finds the count stored and writes the record no more.
  UPDCONFIG(t, "short_stop", samples_logged(t));
  run_exit.run();
}

}  // namespace kr::app
