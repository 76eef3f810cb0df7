// The waits of a text run: for the scheduled start, between samples, and the check for
// the scheduled end. Every wait sleeps until its deadline or a key; a key asks whether to
// quit, and a yes abandons the run.
#pragma once

#include <cstdint>

#include "core/tester.h"

namespace kr::app {

// The sample count of a run that goes on until its scheduled end.
constexpr int32_t scheduled_end_samples = 1'000'000;

// Waits until the scheduled start date, then until the start time on that day (a time
// already passed starts at once). The prompt shows the start and the time now.
void wait_for_start(Tester& t);

// Whether the scheduled end has come: on or after the end date and at or after the end
// time, both on the same check.
bool scheduled_end_reached(Tester& t);

// WAITXSEC; key_noted says a key was pressed (and taken away) since the last wait, so the
// quit question is asked as if it were still waiting.
void wait_between(Tester& t, int16_t seconds, bool key_noted);

}  // namespace kr::app
