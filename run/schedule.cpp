#include "run/schedule.h"

#include "core/status.h"
#include "core/updconfig.h"
#include "run/exit_do_it.h"
#include "run/run_clock.h"

namespace kr::app {

namespace {

// The quit question for a key pressed while waiting; keys typed after the answer go with
// it, so that one press never asks twice.
int ask_to_quit(Tester& t) {
  const int quit = EXIT_DO_IT(t);
  t.p.con.clear_keys();
  return quit;
}

// Sleeps for the hundredths given; a key asks the quit question, and a yes abandons the run.
bool pause_for(Tester& t, int64_t hundredths) {
  Clock& c = t.p.clock();
  const int64_t deadline = deadline_in(c, hundredths);
  while (c.monotonic_ns() < deadline) {
    if (!t.p.con.get_key_until(deadline)) break;
    if (ask_to_quit(t) == 1) SHORT_STOP(t);
  }
  return true;
}
}  // namespace

void wait_for_start(Tester& t) {
  if (t.g.end_time != 0) UPDCONFIG(t, "waitloop", scheduled_end_samples);
  wait_for_schedule(
      t, [&t] { STATUS(t, "waitloop"); },
      [&t] {
        if (ask_to_quit(t) == 1) SHORT_STOP(t);
      });
}

void wait_between(Tester& t, int16_t seconds, bool key_noted) {
  int quit = 0;
  if (key_noted || t.p.con.key_waiting()) quit = ask_to_quit(t);
  STATUS(t, "waiting");
  if (quit == 1) SHORT_STOP(t);
  wait_interval(t, seconds, [&t](int64_t hundredths) { return pause_for(t, hundredths); });
  STATUS(t, "do_it");
}

void WAITXSEC(Tester& t, int16_t seconds) {
  wait_between(t, seconds, false);
}

}  // namespace kr::app
