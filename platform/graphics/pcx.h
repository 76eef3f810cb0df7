// PCX pictures of the 16-colour raster: version 5, one plane of one byte a pixel, the
// sixteen colours in the header's palette and again at the head of the 256-colour palette
// after the picture. (The four-plane layout of one bit a pixel needs each plane padded to
// an even length, which some decoders, Pillow among them, read wrongly at 1350 pixels;
// every decoder reads this one.) Each scan line is run-length encoded on its own (a run
// never crosses a line), the bytes a line takes are even, and every byte of 0xC0 or more
// is written as a run, as decoders expect.
#pragma once

#include <string>

#include "platform/graphics/raster.h"

namespace kr::gk {

std::string encode_pcx(const Raster& r);

// The part (x, y, w, h) of a raster, x and y from its top left; cut to the raster.
Raster crop(const Raster& r, int x, int y, int w, int h);

}  // namespace kr::gk
