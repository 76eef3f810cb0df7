#include "run/graph_run.h"

#include <optional>
#include <string>

#include "core/graph_shown.h"
#include "core/status.h"
#include "core/updconfig.h"
#include "platform/form/form.h"
#include "platform/graphics/kit.h"
#include "platform/screen/keys.h"
#include "run/clean_net.h"
#include "run/exit_do_it.h"
#include "run/graph_scales.h"
#include "run/graph_screen.h"
#include "run/run_clock.h"
#include "run/run_leg.h"
#include "run/run_log.h"
#include "run/schedule.h"
#include "run/timed_copy.h"

namespace kr::app {

namespace {
constexpr int64_t notice_ns = 2'000'000'000;  // "a moment"
constexpr form::WindowSpec empty_screen{1, 1, 25, 80, attr::plain, Frame::none, false};

// A failed copy: text mode for the stop box, then the graph again as it was.
class GraphView final : public LegView {
 public:
  explicit GraphView(Tester& t) : t_(t) {}
  void failed(Console& con, std::string_view message) override {
    gk::SETTEXT(t_.kit);
    con.stop_box(message);
    t_.kit.video_mode = 16;
  }
  void show(std::string_view, const LegFigures& f, int32_t sample) override {
    show_graph_sample(t_, f, sample);
  }

 private:
  Tester& t_;
};

bool is_plus(int k) {
  return k == key::KeypadPlus || k == '+';
}

// The picture of the screen; one that cannot be written is reported for a moment on the
// bottom line, and the run goes on.
void save_picture(Tester& t) {
  const Resolved r = t.p.dos.resolve(graph_picture, PathUse::create);
  FileStatus s = r.status;
  if (s.ok()) s = gk::PICWRITE(t.kit, 0, 0, 1350, 1000, 0, r.host);
  if (s.ok()) return;
  t.p.con.beep();
  t.p.con.beep();
  gk::SAYSTRING(t.kit, 100, 1, 1, 0, 12, "Picture not saved: " + s.text);
  const int64_t until = t.p.clock().monotonic_ns() + notice_ns;
  while (t.p.con.get_key_until(until)) {
  }
  gk::CLRLINE(t.kit, 90, 1, 56);
}

void change_level(Tester& t, int16_t& level, int by) {
  level = static_cast<int16_t>(level + by);
  SCALE(t, level);
}

// The wait for a scheduled start: the schedule line shows the time now, and any key asks
// whether to quit.
void graph_wait_for_start(Tester& t) {
  wait_for_schedule(
      t, [&t] { show_schedule_line(t); },
      [&t] {
        if (G_EXIT_DO_IT(t) != 0) G_SHORT_STOP(t);
      });
}

// Once after the wait: the key waiting, if any, is acted on; the rest go. Returns the step
// PgUp or PgDn made (0 for none). With held_over the step is only returned: the third
// sample's choice of scale comes next, before the screen is shown again, and the step goes
// on top of it rather than being drawn and replaced unseen.
int key_check(Tester& t, uint8_t& quit, int16_t& level, bool held_over) {
  int step = 0;
  if (t.p.con.key_waiting()) {
    const int k = t.p.con.get_key();
    if (k == key::Esc)
      quit = static_cast<uint8_t>(G_EXIT_DO_IT(t));
    else if (k == key::PgUp)
      step = +1;
    else if (k == key::PgDn)
      step = -1;
    else if (is_plus(k))
      save_picture(t);
  }
  t.p.con.clear_keys();
  if (step != 0 && !held_over) change_level(t, level, step);
  return step;
}

// Sleeps for the hundredths given, timed on the monotonic clock so that a clock adjustment
// does not stretch it. Esc asks whether to quit, PgUp and PgDn change the scale at once;
// the first other key is held for the check after the wait, and the keys after it wait
// behind it. False when the answer was to quit.
bool graph_pause(Tester& t, int64_t hundredths, uint8_t& quit, int16_t& level,
                 std::optional<int>& held) {
  Clock& c = t.p.clock();
  const int64_t deadline = deadline_in(c, hundredths);
  while (c.monotonic_ns() < deadline) {
    const std::optional<int> k = t.p.con.get_key_until(deadline);
    if (!k) break;
    if (held) continue;
    if (*k == key::Esc) {
      quit = static_cast<uint8_t>(G_EXIT_DO_IT(t));
      if (quit == 1) return false;
    } else if (*k == key::PgUp) {
      change_level(t, level, +1);
      t.p.con.clear_keys();
    } else if (*k == key::PgDn) {
      t.p.con.clear_keys();
      change_level(t, level, -1);
    } else {
      held = *k;
    }
  }
  return true;
}

void end_of_graph_run(Tester& t, ExitGuard& run_exit) {
  finish_run(t, run_exit);
  t.p.con.tone(250, 75);
  show_status(t, "Completed");
  t.p.con.get_key();
  gk::SETTEXT(t.kit);
  t.g.graph_mode = 0;
}
}  // namespace

bool graph_driver_loaded(Tester& t) {
  const TerminalTraits tr = t.p.con.terminal().traits();
  t.kit.driver_loaded = gk::terminal_can_graph(tr.utf8, tr.colours, tr.rows, tr.cols);
  return gk::GETCHR(t.kit, 2) == 1;
}

void G_DO_IT(Tester& t) {
  t.local = Locals{};
  uint8_t quit = 0;
  int16_t level = 2;
  t.g.etr_high = 0;
  t.g.etr_top_level = old_top_level;
  name_run(t);
  ExitGuard run_exit = guard_run(t);
  if (t.g.end_time != 0) UPDCONFIG(t, "waitloop", scheduled_end_samples);
  form::Window screen(t.p.con, empty_screen);
  draw_graph_screen(t);
  {
    GraphShown shown(t);
    if (t.g.start_time != 0) graph_wait_for_start(t);
    gk::CLRLINE(t.kit, 90, 1, 56);
    // The guard removes the load file's copy of a run that cannot keep its samples.
    if (!begin_log(t)) {
      gk::SETTEXT(t.kit);
      t.g.graph_mode = 0;
      return;
    }
    // The previous results become unsaved only once this run has begun to replace them.
    UPDCONFIG(t, "do_it", "new");
    RunTargets targets = run_targets(t);
    UPDCONFIG(t, "do header", t.p.clock().today());

    TimedCopier timed(t.p.clock(), t.p.dos, t.g.cur_block_size);
    GraphView view(t);
    Run run{t, t.copier ? *t.copier : timed, view};
    double second_etr = 0;
    int step_over_choice = 0;  // a key's step taken at the check before the third sample
    for (int64_t pass = 0; more_samples(t, pass, run.sample); ++pass) {
      run.sample += 1;
      if (run.sample == 3) {
        level = static_cast<int16_t>(level_for_etr(second_etr, level) + step_over_choice);
        SCALE(t, level);
      }
      next_target(t, targets);
      const LegFigures out = run.leg(">>>", t.g.work_file_name.clipped(), targets.outbound);
      if (run.sample == 2) second_etr = out.etr;
      store_outbound(t.SNO, out);
      log_sample(t, run.sample);
      view.kept(t.SNO);
      if (wait_follows(t, run.sample)) G_WAITXSEC(t, t.SNC.INTERVALS, quit, level);
      if (quit != 1) step_over_choice = key_check(t, quit, level, run.sample == 2);
      if (quit == 1) G_SHORT_STOP(t);
      t.p.con.clear_keys();
    }
    // A run that ended at its second sample has no choice for the step to go on.
    if (run.sample == 2 && step_over_choice != 0) change_level(t, level, step_over_choice);
    end_of_graph_run(t, run_exit);
  }
  STATUS(t, "main");
}

void G_WAITXSEC(Tester& t, int16_t seconds, uint8_t& quit, int16_t& level) {
  quit = 0;
  show_status(t, "Waiting");
  std::optional<int> held;  // the first other key, for the check after the wait
  wait_interval(t, seconds,
                [&](int64_t hundredths) { return graph_pause(t, hundredths, quit, level, held); });
  if (held) t.p.con.put_back(*held);
  show_status(t, "Running");
}

int G_EXIT_DO_IT(Tester& t) {
  // The question may stand for long: what the run holds is on disk first.
  write_log(t);
  gk::SAYSTRING(t.kit, 675, 250, 16, 8, 14, "Quit (Y/N)? ");
  t.p.con.clear_keys();
  const std::string answer = gk::GETSTRING(
      t.kit, [&t] { return t.p.con.get_key(); }, 0, 150, 0, 1, 14);
  if (answer == "Y" || answer == "y") return 1;
  gk::CLRLINE(t.kit, 490, 250, 24);
  return 0;
}

[[noreturn]] void G_SHORT_STOP(Tester& t) {
  gk::SETTEXT(t.kit);
  t.p.con.show_graph(nullptr);
  t.g.graph_mode = 0;
  t.p.con.clear_keys();
  SHORT_STOP(t);
}

void G_CLEAN_NET(Tester& t) {
  CLEAN_NET(t);
}

}  // namespace kr::app
