// The cell renderer: the display list on a grid of text cells. Texts stand at their
// nearest cells in their colours (a text that would land on the row of another, earlier
// text of a different line moves one row towards its own y, when that row is free);
// lines, axes and plotted points are braille dots (U+2800 block) in their colours; a
// clear hides what was drawn before it; the clipping window of each drawing holds.
#pragma once

#include "platform/graphics/cell_grid.h"
#include "platform/graphics/display_list.h"

namespace kr::gk {

// Draws the part of the list within damage (kit units) again onto grid, leaving the other
// cells alone: after one sample, only what the sample changed (DisplayList::take_damage).
void render_cells(const DisplayList& list, const Box& damage, CellGrid& grid);

// The whole list on a new grid of rows x cols.
CellGrid render_cells(const DisplayList& list, int rows, int cols);

}  // namespace kr::gk
