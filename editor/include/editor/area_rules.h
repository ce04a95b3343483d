#pragma once
// The editor's rules on a plain grid: the brush, the wall shapes and what makes an area playable.
#include <cstdint>

#include "core/area_grid.h"

namespace morvane {

// What the editor places with Space: a floor kind and a terrain (Start, Box, Floor or Wall = 15).
struct Brush {
  int kind = kind::Stable;
  int terrain = terrain::Floor;
  friend bool operator==(const Brush&, const Brush&) = default;
};

// Which side-panel lists a brush key changed.
struct BrushChange {
  bool kind = false;
  bool terrain = false;
};

// Applies one key ("1".."4" pick the kind, "A".."D" or "a".."d" the terrain) and keeps the
// combination valid: Start and Box only on stable or unstable ground, no wall on a target.
// Any other key changes nothing.
BrushChange ApplyBrushKey(Brush& brush, std::uint8_t key);

// The code the brush writes into a cell.
constexpr CellCode BrushCode(const Brush& brush) { return MakeCell(brush.terrain, brush.kind); }

// Codes 41..153: every wall piece on any ground.
constexpr bool IsWallCode(CellCode code) { return code >= 41 && code <= 153; }

// 1 wall above, 2 wall to the right, 4 wall below, 8 wall to the left; outside the grid is no wall.
int WallMask(const AreaGrid& grid, int x, int y);

// The wall piece (tens value x 10) that joins a wall to the neighbours of its mask.
int WallShapeBase(int mask);

struct RewriteCounts {
  std::int16_t starts = 0;   // cells 11 and 12
  std::int16_t balance = 1;  // 1 + boxes (21, 22) - targets (34)
  bool noBox = true;         // no cell 21 or 22 seen
};

// Gives every wall the piece that fits its neighbours (the kind digit stays) and counts starts,
// boxes and targets.
RewriteCounts RewriteArea(AreaGrid& grid);

// Exactly one start, at least one box, and as many targets as boxes.
constexpr bool IsPlayable(const RewriteCounts& counts) {
  return counts.starts == 1 && counts.balance == 1 && !counts.noBox;
}

}  // namespace morvane
