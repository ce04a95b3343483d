#include "medium_levels.h"

#include "core/area_grid.h"

namespace morvane::bench {

HardLevel MediumLevel(std::uint32_t seed, int index) {
  // Every tenth level 50 to 85 boxes, the others 5 to 40 spread over the set.
  const int boxes = index % 10 == 9 ? 50 + index / 10 * 35 / 9 : 5 + index * 17 % 36;
  LevelShape shape;
  shape.mostWidth = kAreaColumns;
  shape.mostHeight = kAreaRows;
  shape.goalsPerRoom = 45;
  shape.openPerBox = 4;
  return MakeLevel((static_cast<std::uint64_t>(seed) << 32) | static_cast<std::uint32_t>(index), boxes, shape);
}

}  // namespace morvane::bench
