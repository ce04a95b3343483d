/*
 * Tallies the boxes over all 750 cells and builds a new area's grid, which IsPlayable refuses
 * until it has a box and a target.
 */
#include "core/area_grid.h"

namespace morvane {

std::int16_t CountBoxesOffTarget(const AreaGrid& grid) {
  std::int16_t count = 0;
  for (CellCode code : grid.cells) {
    if (IsBoxOffTarget(code)) ++count;
  }
  return count;
}

AreaGrid NewAreaGrid() {
  AreaGrid grid;
  grid.cells.fill(MakeCell(terrain::Floor, kind::Lava));
  grid.At(1, 1) = MakeCell(terrain::Start, kind::Unstable);
  return grid;
}

}  // namespace morvane
