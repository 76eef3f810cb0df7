// The shared libraries a program runs with, as --version tells them: the ones loaded into
// this process (ncursesw and its terminfo library, the C library), and libcups, which a
// print to a queue loads, when it can be found.
#pragma once

#include <string>
#include <vector>

namespace kr {

// One line a library: its name, its version where the library says it, and the file
// it was loaded from; a library that cannot be found says what would provide it.
std::vector<std::string> run_time_libraries();

}  // namespace kr
