// Export: the working results as quoted, comma-separated text for a spreadsheet.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/tester.h"

namespace kr::app {

// The fifteen header lines and the column titles, in UTF-8, without line ends.
std::vector<std::string> export_header(const SncRecord& c, int64_t records, bool bi_directional);
// One sample's line.
std::string export_line(const SnoRecord& r, bool bi_directional);

// Writes the export file (an existing one is replaced); lines end in CR LF.
FileStatus EXPORT(Tester& t, std::string_view file_name);
// The Export window of the File pull-down.
void EXP_SELECT(Tester& t);

}  // namespace kr::app
