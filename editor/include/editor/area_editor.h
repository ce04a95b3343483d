#pragma once
// The area editor of the open world: choose an area, edit it cell by cell, shape its walls, save it.
#include <cstdint>

#include "core/area_grid.h"

namespace morvane {

// On the open world; returns on Esc at the start screen. Leaves the cursor hidden. An edited area
// is written where it is; a new one is appended to the world as it is when F2 saves it, so that an
// area another instance or the importer added meanwhile stays. A world that has reached 255 areas
// meanwhile is reported full, and the new area stays open for editing.
void RunAreaEditor();

enum class EditExit : std::uint8_t {
  Rewrite = 0,  // F1: shape the walls and go on editing
  Save = 1,     // F2: shape the walls, check, save
  Drop = 2,     // Esc: drop the changes
};

// Moves the cursor (x 1..30, y 1..25) over the drawn area and places the brush with Space,
// until F1, F2 or Esc. The brush starts as stable floor.
EditExit EditCells(AreaGrid& grid, std::uint8_t& x, std::uint8_t& y);

// The side-panel lists of kinds and terrains, the current one highlighted.
void KindLegend(int currentKind);
void TerrainLegend(int currentTerrain);

// Edits one area, number `number`, until Esc (false) or F2 on a playable area (true); an
// unplayable one is reported and editing goes on with its walls shaped. The cursor starts at
// (x, y) and is moved to the start cell at every redraw; it is hidden on return.
bool EditArea(AreaGrid& grid, std::uint8_t number, std::uint8_t& x, std::uint8_t& y);

}  // namespace morvane
