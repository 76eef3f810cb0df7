// krsetup's command line: without arguments the printer setup on the full screen; it takes
// only --help and --version.
#pragma once

#include <string>
#include <vector>

namespace kr::app::krsetup {

inline constexpr const char* krsetup_version = "krsetup (Korvalen) 1.0";

// What --help shows.
std::string krsetup_usage();

// krsetup with arguments (without the program's name): --help or --version, or a line on
// stderr for anything else; the exit status (2 for a bad option).
int krsetup_command(const std::vector<std::string>& args);

}  // namespace kr::app::krsetup
