// The names a run copies to at the To location, and their removal.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kr::app {

// The stem of the Multi-File names: a target without its last three characters (for a
// load file, the name up to and including the full stop of its extension).
std::string multi_file_stem(std::string_view target);
// The Multi-File target of file number k: the stem followed by k in decimal digits.
std::string numbered_target(std::string_view stem, int k);

// The copies a run makes of the load file called name, as DOS paths: its copy at the From
// location and, when the run writes to the To location, its copy there and the first
// multi_files Multi-File names beside it. One list for the run's own clean-up and for
// what krload removes at start-up after a krload that was killed.
std::vector<std::string> run_copies(std::string_view from, std::string_view to,
                                    std::string_view name, bool writes_to, int multi_files);

}  // namespace kr::app
