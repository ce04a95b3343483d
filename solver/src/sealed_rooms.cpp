#include "sealed_rooms.h"

namespace morvane::solver {

void SealRooms(const AreaStudy& a, const PlayState& start, Macros& m) {
  m.sealed.fill(false);
  m.anySealed = false;
  for (const GoalRoom& room : m.rooms) {
    if (room.order.size() != room.targets.size() || room.targets.empty()) continue;
    bool fits = true;
    for (std::size_t i = 2; i < room.cells.size() && fits; ++i) {
      const auto c = static_cast<std::size_t>(room.cells[i]);
      const bool box = TerrainOf(start.grid.cells[c]) == terrain::Box || IsBoxOffTarget(start.grid.cells[c]);
      if (box && KindOf(a.bare.cells[c]) != kind::Target) fits = false;
      // Where a player holding a box may stand off the targets, a box may be carried in and must
      // then be pushed or carried on inside: left to the search.
      if (a.stand[1][c] && KindOf(a.bare.cells[c]) != kind::Target) fits = false;
      if (m.room[c] >= 0) fits = false;  // another room's door: its own macro fills from there
    }
    const auto player = static_cast<std::size_t>(CellIndex(start.playerColumn, start.playerRow));
    if (start.holdsBox && room.at[player] >= 2) fits = false;
    if (!fits) continue;
    for (std::size_t i = 2; i < room.cells.size(); ++i) m.sealed[static_cast<std::size_t>(room.cells[i])] = true;
    m.anySealed = true;
  }
}

}  // namespace morvane::solver
