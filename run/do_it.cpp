#include "run/do_it.h"

#include <optional>
#include <string>

#include "core/status.h"
#include "core/updconfig.h"
#include "core/variant.h"
#include "run/run_box.h"
#include "run/run_leg.h"
#include "run/run_log.h"
#include "run/schedule.h"
#include "run/threshold.h"
#include "run/timed_copy.h"

namespace kr::app {

namespace {
// The text run shows its legs in the run box, and its end by a tone and a key to press.
class BoxView final : public TextRunView {
 public:
  explicit BoxView(Tester& t) : t_(t) {}
  void open() override { box_.emplace(t_.p.con); }
  void show(std::string_view marker, const LegFigures& f, int32_t sample) override {
    box_->show_leg(marker, f.start, f.finish);
    box_->show_seconds(f.seconds);
    box_->show_etr(f.etr);
    box_->show_samples(sample);
  }
  void close() override {
    t_.p.con.tone(250, 75);
    STATUS(t_, "end_do_it");
    t_.p.con.get_key();
    STATUS(t_, "main");
  }

 private:
  Tester& t_;
  std::optional<RunBox> box_;
};
}  // namespace

void DO_IT(Tester& t) {
  BoxView view(t);
  DO_IT(t, view);
}

void DO_IT(Tester& t, TextRunView& view) {
  // The Multi-File counter and the threshold window start afresh with every run, so a
  // run's names and windows never depend on the run before it.
  t.local = Locals{};
  name_run(t);
  ExitGuard run_exit = guard_run(t);

  if (t.g.start_time != 0)
    wait_for_start(t);
  else if (t.g.end_time != 0)
    UPDCONFIG(t, "waitloop", scheduled_end_samples);

  view.open();
  // The guard removes the load file's copy of a run that cannot keep its samples.
  if (!begin_log(t)) return;
  STATUS(t, "do_it");
  UPDCONFIG(t, "do_it", "new");
  RunTargets targets = run_targets(t);
  UPDCONFIG(t, "do header", t.p.clock().today());

  TimedCopier timed(t.p.clock(), t.p.dos, t.g.cur_block_size);
  Run run{t, t.copier ? *t.copier : timed, view};
  for (int64_t pass = 0; more_samples(t, pass, run.sample); ++pass) {
    run.sample += 1;
    next_target(t, targets);
    STATUS(t, "snorting");
    const LegFigures out = run.leg(">>>", t.g.work_file_name.clipped(), targets.outbound);
    THRESHOLD(t, out.seconds, out.failed, run.sample);
    store_outbound(t.SNO, out);
    if (t.g.cur_direct_mode == 1) {
      // After a failed outbound leg the To location holds no whole copy to bring back:
      // copying it would damage the load file at the From location.
      store_return(t.SNO, out.failed
                              ? LegFigures{}
                              : run.leg("<<<", t.g.target_file_name.clipped(), targets.back));
    }
    log_sample(t, run.sample);
    view.kept(t.SNO);
    if (wait_follows(t, run.sample)) {
      wait_between(t, t.SNC.INTERVALS, run.key_noted);
      run.key_noted = false;
    }
  }
  finish_run(t, run_exit);
  view.close();
}

}  // namespace kr::app
