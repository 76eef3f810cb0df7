// The graph as one PostScript page (DSC 3.0): the display list drawn as vectors and text
// in Courier, re-encoded so that the code page 437 letters beyond ASCII print, greys from
// the paper palette, scaled to fit both A4 and Letter.
#pragma once

#include <string>
#include <string_view>

#include "platform/graphics/display_list.h"
#include "platform/graphics/raster.h"

namespace kr::gk {

// A PostScript string literal: "(", ")" and "\" escaped, bytes beyond ASCII in octal.
std::string ps_string(std::string_view text);

// Where the page puts kit unit (0, 0) and how many points a kit unit is.
struct PsPlacement {
  double left = 0, bottom = 0, scale = 1;
};
PsPlacement ps_placement();

std::string encode_postscript(const DisplayList& list, const Palette& paper,
                              std::string_view title);

}  // namespace kr::gk
