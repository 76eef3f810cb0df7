// The notice a terminal smaller than the screen shows until it is resized: the size
// needed and the size it has, laid out to fit the terminal as it is.
#pragma once

#include <string>
#include <vector>

namespace kr {

// The notice's lines for a terminal of cols x rows: every line at most cols wide, at
// most rows lines. Lines break between words, never inside a size ("80 x 25"); when the
// whole notice cannot fit, a shorter one that does is shown, down to the size needed
// alone, cut to what the terminal has.
std::vector<std::string> size_notice_lines(int cols, int rows);

}  // namespace kr
