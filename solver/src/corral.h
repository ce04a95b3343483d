#pragma once
// Corrals: parts of the floor the player cannot reach in a state, walled in by walls and boxes.
// When every move the game may ever allow of a corral's border boxes, before one of them has
// moved, is a push into the corral, and the player reaches every cell such a push starts from,
// then a solution (if any) can be reordered to begin with one of those pushes: whatever comes
// before the first move of a border box happens outside the corral and can as well come after it.
// So only those pushes need to be tried, and a corral that must still change but has none makes
// the state lost. The reordering keeps the number of pushes, lifts and set-downs but not the
// keys walked between them: for finding some solution, not the fewest.
#include <array>
#include <cstdint>
#include <vector>

#include "area_study.h"

namespace morvane::solver {

// A push to try: the player's cell and the direction.
struct CorralPush {
  int from = 0;
  int dir = 0;
};

class CorralFinder {
 public:
  explicit CorralFinder(const AreaStudy& a);

  // `placed`: the state's grid with its boxes; the player, empty-handed, reaches the cells with
  // seenAt[c] == stamp. True: only `pushes` need be tried from this state (none: it is lost);
  // false: no corral restricts it. `work` gets the cells looked at.
  bool Restrict(const AreaGrid& placed, const std::array<std::uint32_t, kCells>& seenAt, std::uint32_t stamp,
                std::vector<CorralPush>& pushes, std::uint64_t& work);

  // After Restrict: the corrals it met that are walled in and must still change (up to the one
  // that made the state lost), each its floor and the boxes next to it.
  struct Met {
    std::uint32_t cells, cellCount, boxes, boxCount;  // where in MetCells(), MetBoxes()
  };
  const std::vector<Met>& Corrals() const { return met_; }
  const std::vector<int>& MetCells() const { return metCells_; }
  const std::vector<int>& MetBoxes() const { return metBoxes_; }

 private:
  const AreaStudy& a_;
  std::vector<int> openCells_;  // where a box may lie or the player stand
  // Of each such cell its neighbours that are such cells too, in the order of the directions.
  struct Near {
    std::array<std::int16_t, 4> cell;
    std::uint8_t count;
  };
  std::array<Near, kCells> near_{};
  std::array<bool, kCells> target_{};
  // 2 x the corral a floor cell belongs to, 2 x the corral whose border a box is on + 1: numbers
  // that only grow, so nothing needs to be cleared between states.
  std::array<std::uint32_t, kCells> mark_{};
  std::uint32_t next_ = 0;
  std::vector<int> cells_, border_;
  std::vector<Met> met_;
  std::vector<int> metCells_, metBoxes_;
  std::vector<CorralPush> found_;
};

}  // namespace morvane::solver
