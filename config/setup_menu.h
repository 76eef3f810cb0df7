// The Setup pull-down and its pickers: each accepted choice goes into the configuration at
// once and shows in the panel.
#pragma once

#include <string_view>

#include "config/screen_words.h"
#include "core/tester.h"

namespace kr::app {

// Setup on the main menu: the pull-down of the settings, each item opening its picker.
void CONFIG_MENU(Tester& t);

// Transfer From and Transfer To: the entry window of a location (drive, colon, directory).
void SELECT_DRV_A(Tester& t);
void SELECT_DRV_B(Tester& t);
// Transfer Size: the list of load file sizes; "-Other-" opens USERSIZE.
void TRANS_SIZE(Tester& t);
// "-Other-" under Transfer Size: the entry window of a size in bytes.
void USERSIZE(Tester& t);
// Samples: the entry window of the number of samples.
void ITERATIONS(Tester& t);
// Frequency: the list of intervals; any but Continuous goes on to SELECT_RAND.
void INTERVALS(Tester& t);
// After a Frequency other than Continuous: Variable or Fixed (a random offset or none).
void SELECT_RAND(Tester& t);
// Read/Write: the list of Read/Write and Read Only.
void SELRWMODE(Tester& t);
// Direction: the list of Uni-Directional and Bi-Directional.
void DIRECTION(Tester& t);
// Multi-File: the list of Off and On; On goes on to CACHE_MODE.
void CACHE_PROMPT(Tester& t);
// Multi-File On: the entry window of how many target file names to rotate over (0 to 999).
void CACHE_MODE(Tester& t);
// Schedule: the window of the start and end times and dates.
void SETWAITS(Tester& t);
// Threshold: the list of On and Off; On goes on to THRESFLAGS.
void SETHRESHOLD(Tester& t);
// Threshold On: the window of the rate (Kbytes per second) and the count of samples.
void THRESFLAGS(Tester& t);

// Block Size: the entry window of the timed copy's block size in bytes (64K and 1M too).
void BLOCK_SIZE(Tester& t);

// Rewrites the panel line of one setting; value is used only with "iterations".
void WRITESCREEN(Tester& t, ScreenWord keyword, std::string_view value = {});

}  // namespace kr::app
