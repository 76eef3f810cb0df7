// krload's command line: without arguments the full-screen load generator; with --run the
// setup the options give, run without a screen until its samples or its time are done.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "config/setup_options.h"

namespace kr::app::krload {

struct LoadCommand : CommandLine {
  std::optional<int32_t> stall_s;  // --stall SECONDS
  bool verbose = false;
  std::optional<int64_t> for_ms;  // --for DURATION
};

// args without the program's name.
LoadCommand load_command(const std::vector<std::string>& args);

// Every option of krload's command line, its own first, then the setup's.
std::vector<OptionRow> load_options();

std::string load_usage();
inline constexpr const char* load_version = "krload (Korvalen, Korvapump) 1.0";

}  // namespace kr::app::krload
