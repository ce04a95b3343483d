#pragma once
// Draws a whole area with its label, used by play and the area editor alike.
#include <cstdint>

#include "core/area_grid.h"

namespace morvane {

// Clears the screen, writes "Area N" at (31, 1), draws every cell and reports the start cell
// (the last one in drawing order). Without a start cell the three values stay as they were.
void DrawArea(const AreaGrid& grid, std::uint8_t areaNumber, std::uint8_t& startColumn, std::uint8_t& startRow,
              bool& holdsBox);

// Draws one cell at its screen position with its glyph and colours.
void DrawCell(int x, int y, CellCode code);

// The background colour that shows a ground kind: stable Black, unstable Brown, lava Red, target
// Green; a kind no writer stores shows LightGray.
int GroundBackground(int kindValue);

}  // namespace morvane
