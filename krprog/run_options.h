// krprog's command line: without arguments the full-screen tester; with --run the stored
// setup (changed by the setup options given) run without a screen.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "config/setup_options.h"

namespace kr::app {

struct TesterCommand : CommandLine {
  std::optional<int32_t> stall_s;  // --stall SECONDS
  bool json = false;
  std::optional<std::string> save;  // --save NAME
};

// args without the program's name.
TesterCommand tester_command(const std::vector<std::string>& args);

// Every option of krprog's command line, its own first, then the setup's: what a
// completion or a manual lists (name, value, help, allowed_values).
std::vector<OptionRow> tester_options();

// What --help shows, and --version.
std::string tester_usage();
inline constexpr const char* tester_version = "krprog (Korvalen) 1.0";

}  // namespace kr::app
