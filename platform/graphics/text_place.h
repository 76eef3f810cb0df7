// Where the texts of a display list stand on a grid of cells (the cell screen, or the
// terminal's cells under a sixel picture): each on the row of its own line (CellLayout), one
// character a cell from the column nearest its x. A text that would land on the row of
// another, earlier text of a different line moves one row towards its own y, when that row
// is free there; a text of which nothing shows takes no place.
#pragma once

#include <vector>

#include "platform/graphics/cell_grid.h"
#include "platform/graphics/later_clears.h"

namespace kr::gk {

struct Placed {
  int row = -1, col = 0;  // row -1: not placed (not a text, or nothing of it shows)
};

// One entry for each operation of the list.
std::vector<Placed> place_texts(const std::vector<Op>& ops, const CellLayout& lay,
                                const LaterClears& clears);

}  // namespace kr::gk
