// The text run: samples of timed copies between the From and To locations, shown in the
// run box, one results record per sample, spaced by the interval and the schedule.
#pragma once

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

}  // namespace kr::app
