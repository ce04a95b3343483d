#pragma once
// One cell of an area: terrain x 10 + kind.
#include <cstdint>

namespace morvane {

using CellCode = std::uint8_t;

namespace terrain {
constexpr int Start = 1;
constexpr int Box = 2;
constexpr int Floor = 3;
constexpr int WallFirst = 4;  // 4..15 are wall pieces, the tens value is the shape
constexpr int Wall = 15;      // a wall without wall neighbours, and every freshly placed wall
constexpr int StartWithBox = 16;
}  // namespace terrain

namespace kind {
constexpr int Stable = 1;
constexpr int Unstable = 2;
constexpr int Lava = 3;
constexpr int Target = 4;
}  // namespace kind

constexpr int TerrainOf(CellCode code) { return code / 10; }
constexpr int KindOf(CellCode code) { return code % 10; }
constexpr CellCode MakeCell(int terrainValue, int kindValue) {
  return static_cast<CellCode>(terrainValue * 10 + kindValue);
}
constexpr bool IsWallTerrain(int terrainValue) {
  return terrainValue >= terrain::WallFirst && terrainValue <= terrain::Wall;
}

// A box not yet on a target: on stable or unstable floor, or in the player's hands (saved game).
constexpr bool IsBoxOffTarget(CellCode code) {
  return code == MakeCell(terrain::Box, kind::Stable) || code == MakeCell(terrain::Box, kind::Unstable) ||
         code == MakeCell(terrain::StartWithBox, kind::Stable) || code == MakeCell(terrain::StartWithBox, kind::Target);
}

}  // namespace morvane
