/*
 * Reshapes walls cell by cell: the four neighbours give a mask, the mask picks a piece, and the
 * cell's own kind digit is added back.
 */
#include "rules/walls.h"

namespace morvane {

int WallMask(const AreaGrid& grid, int x, int y) {
  // InField comes first because At must not be asked for a cell outside the grid.
  auto wall = [&](int cx, int cy) { return InField(cx, cy) && IsWallCode(grid.At(cx, cy)); };
  return (wall(x, y - 1) ? 1 : 0) | (wall(x + 1, y) ? 2 : 0) | (wall(x, y + 1) ? 4 : 0) | (wall(x - 1, y) ? 8 : 0);
}

int WallShapeBase(int mask) {
  switch (mask) {
    case 1:
    case 4:
    case 5: return 50;  // ║
    case 2:
    case 8:
    case 10: return 130;  // ═
    case 3: return 80;    // ╚
    case 6: return 90;    // ╔
    case 7: return 120;   // ╠
    case 9: return 70;    // ╝
    case 11: return 100;  // ╩
    case 12: return 60;   // ╗
    case 13: return 40;   // ╣
    case 14: return 110;  // ╦
    case 15: return 140;  // ╬
    default: return 150;  // O, no wall neighbour
  }
}

void ShapeWalls(AreaGrid& grid) {
  for (int x = 1; x <= kAreaColumns; ++x) {
    for (int y = 1; y <= kAreaRows; ++y) {
      // With walls above and to the right the mask is 1 + 2 = 3, so a wall of kind 2 becomes 80 +
      // 2 = 82.
      CellCode& code = grid.At(x, y);
      // A reshaped wall is still a wall, so the neighbours seen later are not affected.
      if (IsWallCode(code)) code = static_cast<CellCode>(WallShapeBase(WallMask(grid, x, y)) + KindOf(code));
    }
  }
}

}  // namespace morvane
