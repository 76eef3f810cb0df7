// What --version tells: the program's name and version, the commit it was built from, and
// the libraries it found as it runs.
#pragma once

#include <string>

namespace kr::app {

// The commit the build was made from ("4a1c930", with "-dirty" when the tree had changes),
// or "unknown" outside a git checkout. Written by the build (cmake/build_info.cmake).
const char* build_commit();

// name_line ("krprog (Korvalen) 1.0"), then the commit, then a line a library.
std::string version_text(const std::string& name_line);

}  // namespace kr::app
