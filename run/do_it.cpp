#include "run/do_it.h"

#include <memory>
#include <string>

#include "core/status.h"
#include "core/updconfig.h"
#include "core/variant.h"
#include "platform/system/detached_work.h"
#include "platform/system/exit_request.h"
#include "results/save_check.h"
#include "run/run_box.h"
#include "run/run_log.h"
#include "run/schedule.h"
#include "run/targets.h"
#include "run/threshold.h"
#include "run/timed_copy.h"

namespace kr::app {

namespace {
// The orderly exit's entry while a run is active.
constexpr const char* exit_action = "run";

struct LegFigures {
  int32_t start = 0, finish = 0;
  double seconds = 0, etr = 0;
  bool failed = false;
};

struct Run {
  Tester& t;
  Copier& copier;
  RunBox& box;
  int32_t sample = 0;
  bool key_noted = false;  // a key pressed before a stop box, still to be asked about

  // The copy runs where it can be left behind: asked to end while it hangs (a share that
  // stopped answering), the program takes the orderly exit instead of waiting for ever.
  Leg take_leg(std::string_view from, std::string_view to) {
    auto leg = std::make_shared<Leg>();
    const bool done = run_detached(
        [leg, &c = copier, f = std::string(from), d = std::string(to)] { *leg = c.copy(f, d); },
        [] { return exit_requested(); });
    if (!done) t.p.exits().quit(1);
    return *leg;
  }

  // One timed copy, shown in the run box once the copy is over.
  LegFigures leg(std::string_view marker, std::string_view from, std::string_view to) {
    // The box and the prompt are on the terminal while the copy runs, which may be long;
    // sent now, they stay outside the timed copy.
    t.p.con.refresh();
    Leg leg = take_leg(from, to);
    LegFigures f{leg.start, leg.finish, leg_seconds(leg), leg_etr(leg, t.SNC.FS_SIZE),
                 !leg.status.ok()};
    if (f.failed) {
      // Keys typed during the copy would answer the box; they are the quit question's.
      key_noted = key_noted || t.p.con.key_waiting();
      t.p.con.clear_keys();
      t.p.con.stop_box(t.variant.copy_failed ? t.variant.copy_failed : leg.status.text);
    }
    box.show_leg(marker, f.start, f.finish);
    box.show_seconds(f.seconds);
    box.show_etr(f.etr);
    box.show_samples(sample);
    t.p.con.refresh();
    return f;
  }
};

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

// Samples that could not be written stay in memory, where a later flush (a Save As, the
// program's end) can still write them; the user is told now.
void store_samples(Tester& t) {
  if (!flush_log(t)) t.p.con.stop_box("Cannot write korvalen - Error: " + t.results.error_text());
}

void end_of_run(Tester& t, ExitGuard& run_exit) {
  store_samples(t);
  run_exit.run();
  end_log(t);
  UPDCONFIG(t, "short_stop", samples_logged(t));
  t.p.con.tone(250, 75);
  STATUS(t, "end_do_it");
  t.p.con.get_key();
  STATUS(t, "main");
}
}  // namespace

void DO_IT(Tester& t) {
  // The Multi-File counter and the threshold window start afresh with every run, so a
  // run's names and windows never depend on the run before it.
  t.local = Locals{};
  // The names are set before any wait, so that quitting while the run waits for its
  // start removes the load file's copy at the From location too.
  const std::string from(t.SNC.A_DRVPATH.clipped()), to(t.SNC.B_DRVPATH.clipped());
  const std::string name(t.SNC.FS_NAME.clipped());
  t.g.work_file_name = from + name;
  t.g.target_file_name = to + name;
  // Left in any way (its end, an abandon that restarts the tester, the program's exit),
  // the run flushes its records and removes its copies once.
  ExitGuard run_exit(t.p.exits(), exit_action, [&t] { leave_run(t); });

  if (t.g.start_time != 0)
    wait_for_start(t);
  else if (t.g.end_time != 0)
    UPDCONFIG(t, "waitloop", scheduled_end_samples);

  RunBox box(t.p.con);
  // The guard removes the load file's copy of a run that cannot keep its samples.
  if (!begin_log(t)) return;
  STATUS(t, "do_it");
  UPDCONFIG(t, "do_it", "new");

  std::string outbound = t.g.cur_read_write == 1 ? to + name : to;
  const std::string back = t.g.cur_read_write == 1 ? from + name : from;
  const std::string base = base_name(outbound);
  // Multi-File names need a file to name (the null device has none) and a count of names;
  // without one the run copies to the load file's name, which is what CLEAN_NET removes.
  const bool multi_file =
      t.g.cur_fill_cache == 1 && t.SNC.CACHE_HITS > 0 && !Dos::is_null_device(outbound);

  UPDCONFIG(t, "do header", t.p.clock().today());

  TimedCopier timed(t.p.clock(), t.p.dos);
  Run run{t, t.copier ? *t.copier : timed, box};
  // A run ends at the largest sample number its results can hold.
  const int32_t most = t.variant.max_samples;
  for (int64_t pass = 0; pass < t.SNC.ITERATIONS && run.sample < most; ++pass) {
    if (t.g.end_time != 0 && scheduled_end_reached(t)) break;
    run.sample += 1;
    if (multi_file) {
      t.local.file_number = static_cast<int16_t>(t.local.file_number + 1);
      if (t.local.file_number > t.SNC.CACHE_HITS) t.local.file_number = 1;
      outbound = numbered_target(base, t.local.file_number);
    }
    STATUS(t, "snorting");
    const LegFigures out = run.leg(">>>", t.g.work_file_name.clipped(), outbound);
    THRESHOLD(t, out.seconds, out.failed, run.sample);
    store_outbound(t.SNO, out);
    if (t.g.cur_direct_mode == 1) {
      // After a failed outbound leg the To location holds no whole copy to bring back:
      // copying it would damage the load file at the From location.
      store_return(
          t.SNO, out.failed ? LegFigures{} : run.leg("<<<", t.g.target_file_name.clipped(), back));
    }
    log_sample(t, run.sample);
    if (run.sample != t.SNC.ITERATIONS && run.sample < most) {
      wait_between(t, t.SNC.INTERVALS, run.key_noted);
      run.key_noted = false;
    }
  }
  end_of_run(t, run_exit);
}

// The run's guard removes the copies as the restart leaves DO_IT; the restart loop closes
// the files. A program that keeps no setup cleans up at once and starts again empty.
[[noreturn]] void SHORT_STOP(Tester& t) {
  if (t.variant.abandon_loses_setup) {
    t.config.close();
    CLEAN_NET(t);
    CLEAN_LOC(t);
  } else {
    store_samples(t);
    end_log(t);
    UPDCONFIG(t, "short_stop", samples_logged(t));
  }
  throw Restart{};
}

}  // namespace kr::app
