/*
 * Builds the version text line by line; every line, the last library's included, ends in a
 * newline.
 */
#include "core/program_version.h"

#include "platform/system/run_time_libraries.h"

namespace kr::app {

std::string version_text(const std::string& name_line) {
  std::string s = name_line + "\nbuilt from commit " + build_commit() + "\n";
  for (const std::string& library : run_time_libraries()) s += library + "\n";
  return s;
}

}  // namespace kr::app
