// The pixel renderer: the display list on a 16-colour raster, laid out by a PixelLayout (a
// picture of 1350 x 1000 pixels, one a kit unit, or a terminal's cells at their own pixel
// size). Texts are drawn in the Terminus font that fits their character cells, each glyph
// centred in its cell on the text's back colour and kept inside it; lines are two kit units
// wide (on and below-left of their points; on a terminal's cells as many pixels as two units
// make, at least one). A clear hides what was drawn before it by the kit points each piece
// stands for, so a clear that stops one unit short of a line leaves it whole at any size.
// Pictures and printing read the picture; the terminal's sixel image reads the cells.
#pragma once

#include "platform/graphics/display_list.h"
#include "platform/graphics/pixel_layout.h"
#include "platform/graphics/raster.h"

namespace kr::gk {

// The kit point a picture's raster pixel stands for is (px, 999 - row).
constexpr int raster_row(int y) {
  return kit_height - 1 - y;
}

// The whole list on a new picture raster, in the colours of a palette (kit.palette).
Raster render_pixels(const DisplayList& list, int kit_palette);
// The whole list on a new raster of the layout's size, in the screen's colours.
Raster render_pixels(const DisplayList& list, const PixelLayout& layout);
// Draws the part within area (pixels) again onto a raster of the layout's size.
void render_pixels(const DisplayList& list, const PixelLayout& layout, const PixRect& area,
                   Raster& raster);
// Draws the part of a picture within damage (kit units) again.
void render_pixels(const DisplayList& list, const Box& damage, Raster& raster);

}  // namespace kr::gk
