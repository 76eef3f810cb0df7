// The Setup pull-down and its pickers: each accepted choice goes into the configuration at
// once and shows in the panel.
#pragma once

#include <string_view>

#include "config/screen_words.h"
#include "core/tester.h"

namespace kr::app {

void CONFIG_MENU(Tester& t);

void SELECT_DRV_A(Tester& t);
void SELECT_DRV_B(Tester& t);
void TRANS_SIZE(Tester& t);
void USERSIZE(Tester& t);
void ITERATIONS(Tester& t);
void INTERVALS(Tester& t);
void SELECT_RAND(Tester& t);
void SELRWMODE(Tester& t);
void DIRECTION(Tester& t);
void CACHE_PROMPT(Tester& t);
void CACHE_MODE(Tester& t);
void SETWAITS(Tester& t);
void SETHRESHOLD(Tester& t);
void THRESFLAGS(Tester& t);

// Rewrites the panel line of one setting; value is used only with "iterations".
void WRITESCREEN(Tester& t, ScreenWord keyword, std::string_view value = {});

}  // namespace kr::app
