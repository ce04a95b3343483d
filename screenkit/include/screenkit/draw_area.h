#pragma once
// Draws a whole area with its label, used by play and the area editor alike.
#include <cstdint>

#include "core/area_grid.h"

namespace morvane {

// Clears the screen, writes "Area N" at (31, 1) and draws every cell. (Where the player starts is
// the rules' FindStart.)
void DrawArea(const AreaGrid& grid, std::uint8_t areaNumber);

// Draws one cell at its screen position with its look (screenkit/cell_look.h).
void DrawCell(int x, int y, CellCode code);

}  // namespace morvane
