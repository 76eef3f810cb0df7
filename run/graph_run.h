// The graph run: the text run's samples shown as a live time graph beside a legend of the
// setup and the latest sample, drawn with the graphics kit. PgUp and PgDn change the
// vertical scale, Esc asks to quit, the keypad's + saves the screen as a picture.
#pragma once

#include <cstdint>

#include "core/tester.h"

namespace kr::app {

// The picture the keypad's + saves, a DOS name mapped through the drive map.
inline constexpr const char* graph_picture = "c:\\krgraph.pcx";

// Whether this terminal can show the graph (the kit's GETCHR(2)).
bool graph_driver_loaded(Tester& t);

// The whole run. Returns at its normal end; a confirmed quit restarts the tester instead.
void G_DO_IT(Tester& t);

// The wait between two samples: Esc asks whether to quit (quit is set to the answer),
// PgUp and PgDn change the scale level; any other key is left for the check after it.
void G_WAITXSEC(Tester& t, int16_t seconds, uint8_t& quit, int16_t& level);

// The quit question on the graph screen: 1 to quit, 0 to go on.
int G_EXIT_DO_IT(Tester& t);

// Abandons the graph run: back in text mode, records kept and counted, the tester restarted.
[[noreturn]] void G_SHORT_STOP(Tester& t);
// The graph run's CLEAN_NET: the copies at the From and To locations removed at its end.
void G_CLEAN_NET(Tester& t);

}  // namespace kr::app
