// krprog --run: the tester's stored setup, changed by the options given, run as Run, Text
// runs it (the same preparation, locks, rules and records) with its samples shown as lines.
#pragma once

#include <string>
#include <vector>

#include "core/tester.h"
#include "krprog/run_options.h"
#include "results/line_view.h"

namespace kr::app {

// The exit statuses of a run nobody watches.
namespace run_status {
constexpr int completed = 0, error = 1, refused = 2, threshold = 3;
}

// The run on a state whose console nobody watches; returns its exit status (an error
// the stop box would have shown ends the program through the orderly exit instead).
int run_unattended(Tester& t, const TesterCommand& c, LineOut& out,
                   const LineView::Progress& progress);

// krprog with arguments: --help, --version, or --run on the real platform; the exit status.
int krprog_command(const std::vector<std::string>& args);

}  // namespace kr::app
