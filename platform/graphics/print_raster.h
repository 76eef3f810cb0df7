// Printer languages for the graph printed as ink on paper: PCL raster graphics for laser
// printers and Epson ESC/P bit-image graphics for dot-matrix ones, both black and white
// from the raster in the paper palette (pixel_render.h, raster.h).
#pragma once

#include <string>

#include "platform/graphics/raster.h"

namespace kr::gk {

// Whether a pixel prints black: a grey darker than half. The mid grey that the dark grey
// boxes behind the X labels become stays paper, so the labels on them stay readable.
bool inked(const Raster& paper, int x, int y);

// PCL: reset, the resolution, raster start at the cursor, one transfer (unencoded) per
// row of the raster, raster end, form feed, reset.
std::string encode_pcl(const Raster& paper, int dpi);

// ESC/P: reset, line spacing of 24/216 inch so that bands of 8 dots at 72 dots an inch
// meet, then each band as one double-density (120 dots an inch) bit-image line, the top
// dot in the high bit, ended by CR LF; last the default spacing, form feed, reset.
std::string encode_escp(const Raster& paper);

// The width and height an ESC/P page takes: 8 inches wide at 120 dots an inch, the
// height at 72 dots an inch in the raster's proportions, whole bands.
int escp_width();
int escp_height(const Raster& r);

}  // namespace kr::gk
