// The names a run copies to at the To location, and their removal.
#pragma once

#include <string>
#include <string_view>

namespace kr::app {

// The stem of the Multi-File names: a target without its last three characters (for a
// load file, the name up to and including the full stop of its extension).
std::string multi_file_stem(std::string_view target);
// The Multi-File target of file number k: the stem followed by k in decimal digits.
std::string numbered_target(std::string_view stem, int k);

}  // namespace kr::app
