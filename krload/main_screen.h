// krload's main screen: the Korvapump title, three menu items, the Current Setup
// Parameters panel in KiloBytes without a Threshold row, and no File Name or Run Date.
#pragma once

#include "core/main_screen.h"

namespace kr::app::krload {

extern const MainScreenLayout krload_main_screen;

}  // namespace kr::app::krload
