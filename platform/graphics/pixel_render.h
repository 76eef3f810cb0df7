// The pixel renderer: the display list on a 16-colour raster of 1350 x 1000 pixels, one a
// kit unit (y 0 is the bottom row). Texts are drawn in the kit's bitmap fonts (font.h),
// each glyph centred in its character cell on the text's back colour; lines are two pixels
// wide, on and below-left of their points, so a clear that stops one unit short of a line
// leaves it whole. Pictures, sixel and printing read this raster.
#pragma once

#include "platform/graphics/display_list.h"
#include "platform/graphics/font.h"
#include "platform/graphics/raster.h"

namespace kr::gk {

// The kit point a raster pixel stands for is (px, 999 - row).
constexpr int raster_row(int y) {
  return kit_height - 1 - y;
}

// The font of a character set (0 standard, 1 small).
const BitmapFont& font_of(int set);
// The top-left pixel of character i's glyph of a text.
struct GlyphAt {
  int px = 0, row = 0;
};
GlyphAt glyph_at(const Text& t, size_t i);

// The whole list on a new raster, in the colours of a palette (kit.palette).
Raster render_pixels(const DisplayList& list, int kit_palette);
// Draws the part within damage again onto a raster of 1350 x 1000.
void render_pixels(const DisplayList& list, const Box& damage, Raster& raster);

}  // namespace kr::gk
