#pragma once
// Draws a whole area with its label, used by play and the area editor alike.
#include <cstdint>

#include "core/area_grid.h"

namespace morvane {

// Clears the screen, writes "Area N" at (31, 1), draws every cell and reports the start cell
// (the last one in drawing order). Without a start cell the three values stay as they were.
void DrawArea(const AreaGrid& grid, std::uint8_t areaNumber, std::uint8_t& startColumn, std::uint8_t& startRow,
              bool& holdsBox);

// Draws one cell at its screen position with its look (screenkit/cell_look.h).
void DrawCell(int x, int y, CellCode code);

}  // namespace morvane
