#pragma once
// The wall shapes: every wall gets the piece that joins it to the walls around it.
#include "core/area_grid.h"

namespace morvane {

// Codes 41..153: every wall piece on any ground.
constexpr bool IsWallCode(CellCode code) {
  return code >= MakeCell(terrain::WallFirst, kind::Stable) && code <= MakeCell(terrain::Wall, kind::Lava);
}

// 1 wall above, 2 wall to the right, 4 wall below, 8 wall to the left; outside the grid is no wall.
int WallMask(const AreaGrid& grid, int x, int y);

// The wall piece (tens value x 10) that joins a wall to the neighbours of its mask.
int WallShapeBase(int mask);

// Gives every wall the piece that fits its neighbours; the kind digit stays, nothing else changes.
void ShapeWalls(AreaGrid& grid);

}  // namespace morvane
