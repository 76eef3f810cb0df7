// PCX pictures of 16 colours: version 5, four bit planes of one bit a pixel, the palette
// in the header. Each scan line's planes are run-length encoded on their own (a run never
// crosses a plane or a line), the bytes a plane line takes are even, and every byte of
// 0xC0 or more is written as a run, as decoders expect.
#pragma once

#include <string>

#include "platform/graphics/raster.h"
#include "platform/records/file_status.h"

namespace kr::gk {

std::string encode_pcx(const Raster& r);

// The part (x, y, w, h) of a raster, x and y from its top left; cut to the raster.
Raster crop(const Raster& r, int x, int y, int w, int h);

// Writes bytes as the file at path, whole or not at all: into a new file beside it, then
// renamed over it. The DOS error code and text of a failure.
FileStatus write_file_whole(const std::string& path, const std::string& bytes);

}  // namespace kr::gk
