// krload --run: the load generator's text run without a screen, with the setup the options
// give, until its samples are done, its time is up or a signal ends it; every way out
// removes its load file and its copies.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/tester.h"
#include "krload/count_view.h"
#include "krload/run_options.h"

namespace kr::app::krload {

// The run on a state whose console nobody watches; returns its exit status. time_limit is
// asked, as the copies begin, to end the program that many milliseconds later (--for);
// the view it is given counts the copies, whose status (view.status()) is the program's
// when the time limit ends it.
int run_load_unattended(Tester& t, const LoadCommand& c,
                        const std::function<void(int64_t ms, const CountView& view)>& time_limit);

// krload with arguments: --help, --version, or --run on the real platform.
int krload_command(const std::vector<std::string>& args);

}  // namespace kr::app::krload
