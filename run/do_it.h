// The text run: samples of timed copies between the From and To locations, shown in the
// run box, one results record per sample, spaced by the interval and the schedule.
#pragma once

#include <cstdint>

#include "core/tester.h"
#include "run/run_leg.h"

namespace kr::app {

// How a text run shows itself: the run box for the user at the screen, lines for a run
// nobody watches. It opens as the samples begin (after a scheduled start) and closes the
// normal end, once the records are written and the copies removed.
class TextRunView : public LegView {
 public:
  virtual void open() = 0;
  virtual void close() = 0;
};

// The whole run in the run box. Returns at its normal end; a confirmed quit restarts the
// tester instead.
void DO_IT(Tester& t);
// The same run shown through another view.
void DO_IT(Tester& t, TextRunView& view);

// The wait between two samples; a key asks whether to quit.
void WAITXSEC(Tester& t, int16_t seconds);

// The quit question: 1 to quit, 0 to go on.
int EXIT_DO_IT(Tester& t);

// Abandons the run from inside it: records kept, flushed and counted, the tester restarted.
// The run's exit guard removes the copies as the restart leaves DO_IT. Where the variant
// loses the setup on an abandon, the copies and the load file go first and nothing is
// recorded.
[[noreturn]] void SHORT_STOP(Tester& t);

// Deletes the load file at the From location and the copies the run made at the To
// location. Missing files are not errors; a location that does not answer is left after a
// few seconds.
void CLEAN_NET(Tester& t);

}  // namespace kr::app
