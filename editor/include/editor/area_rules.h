#pragma once
// The editor's rules on a plain grid: the brush, and what makes an area playable to the editor.
#include <cstdint>

#include "core/area_grid.h"
#include "rules/walls.h"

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

struct RewriteCounts {
  std::int16_t starts = 0;   // cells 11 and 12
  std::int16_t balance = 1;  // 1 + boxes (21, 22) - targets (34)
  bool noBox = true;         // no cell 21 or 22 seen
};

// Gives every wall the piece that fits its neighbours (ShapeWalls) and counts starts, boxes and
// targets as the editor counts them: only starts and boxes on stable or unstable ground.
RewriteCounts RewriteArea(AreaGrid& grid);

// Exactly one start, at least one box, and as many targets as boxes.
constexpr bool IsPlayable(const RewriteCounts& counts) {
  return counts.starts == 1 && counts.balance == 1 && !counts.noBox;
}

}  // namespace morvane
