#pragma once
// What the search knows of an area before it starts: learnt by trying the game's own moves on
// the bare area with at most one box in it. Every table here over-approximates what play allows
// (a move that play can make is never missing), so what is pruned with it is pruned soundly.
#include <array>
#include <cstdint>
#include <vector>

#include "core/area_grid.h"
#include "rules/moves.h"

namespace morvane::solver {

constexpr int kCells = static_cast<int>(kAreaBytes);
constexpr int kDx[4] = {0, 0, -1, 1};  // up, down, left, right
constexpr int kDy[4] = {-1, 1, 0, 0};
constexpr std::uint16_t kFar = 0xFFFF;

constexpr int CellIndex(int x, int y) { return (x - 1) * kAreaRows + (y - 1); }
constexpr int ColumnOf(int cell) { return cell / kAreaRows + 1; }
constexpr int RowOf(int cell) { return cell % kAreaRows + 1; }

// The grid prepared for play as the play screen does it.
struct PreparedArea {
  bool hasStart = false;
  PlayState state;
};
PreparedArea PrepareArea(const AreaGrid& grid);

struct AreaStudy {
  AreaGrid bare;                                           // the prepared grid with every box taken away
  std::array<std::array<std::int16_t, 4>, kCells> next{};  // neighbour in each direction, -1 off the field
  std::array<bool, kCells> floor{};                        // a box may lie here (reached by the lone box's moves)
  std::array<bool, kCells> stand[2]{};                     // [holdsBox]: the player may ever stand here so
  // [holdsBox]: the directions in which a key from here does something without a hazard, with the
  // cell ahead bare or holding a box (whatever lies elsewhere): walking on, carrying on bare
  // ground (setting a box down), pushing, carrying onto a box (lifting it).
  std::array<std::uint8_t, kCells> walk[2]{}, bareCarry[2]{}, boxWalk[2]{}, boxCarry[2]{};
  std::array<std::uint8_t, kCells> push{};       // directions a lone box here can be pushed
  std::array<std::uint8_t, kCells> lift{};       // directions from which a lone box here can be lifted
  std::array<std::uint8_t, kCells> carry{};      // directions a player holding a box here can go
  std::array<std::uint8_t, kCells> carryPush{};  // ... while pushing another box ahead
  std::array<bool, kCells> putDown{};            // a held box can be set down here
  std::array<bool, kCells> twoWay[2]{};          // [holdsBox]: every walk from or to here can be walked back

  std::vector<int> targets;                          // cells a box is placed on
  std::vector<std::uint16_t> lying, held;            // [target * kCells + cell]: least keys for one box
  std::array<bool, kCells> deadLying{}, deadHeld{};  // no target is reachable from here
  // The bound and the dead cells take it that every box has to reach a target; that is what the
  // game's count says unless the area holds codes that its count passes over (a box on lava).
  bool prune = true;
  std::array<std::int16_t, kCells> bit{};   // the cell's number in a state's box set, -1: no box
                                            // lies there in a state worth keeping
  std::vector<int> bitCell;                 // the cell of each number
  std::vector<std::uint16_t> nearestLying;  // [number]: least keys to any target, lying there
  // [number * kCells + cell]: steps from the player's cell to the nearest cell from which a box
  // with that number can be pushed or lifted (the bare area, any ground a player may stand on).
  std::vector<std::uint16_t> reach;
  // The order in which a goal room fills (the targets next to one another): its deepest targets
  // first. [target * packWords + word]: the targets of the same room lying deeper than this one,
  // in a state's box set (where a goal room's packing order is learnt, the targets before this one
  // in it: LeadByPackingOrders); targetOfBit: the target each number is, -1 for none.
  std::size_t packWords = 0;
  std::vector<std::uint64_t> deeper;
  std::vector<std::int16_t> targetOfBit;
};

// `prepared` must have a start.
void StudyArea(const PreparedArea& prepared, AreaStudy& study);

// The memory a study holds.
std::uint64_t StudyBytes(const AreaStudy& study);

}  // namespace morvane::solver
