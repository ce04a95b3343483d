/*
 * Keeps the brush to valid pairs of kind and terrain, and turns a grid into the counts that
 * IsPlayable judges. The most recent key wins: whatever it picks stays, and the other half of the
 * brush gives way.
 */
#include "editor/area_rules.h"

#include "rules/area_census.h"

namespace morvane {

BrushChange ApplyBrushKey(Brush& brush, std::uint8_t key) {
  BrushChange change;
  auto setKind = [&](int k) {
    // Flags only a real change, so the caller redraws just the legends that differ.
    if (brush.kind != k) {
      brush.kind = k;
      change.kind = true;
    }
  };
  auto setTerrain = [&](int t) {
    if (brush.terrain != t) {
      brush.terrain = t;
      change.terrain = true;
    }
  };
  const bool onStandingGround = brush.kind == kind::Stable || brush.kind == kind::Unstable;
  switch (key) {
    case '1': setKind(kind::Stable); break;
    case '2': setKind(kind::Unstable); break;
    case '3':
      setKind(kind::Lava);
      // With a box on unstable ground, key 3 gives lava floor and sets both flags; a wall stays a
      // wall.
      if (brush.terrain == terrain::Start || brush.terrain == terrain::Box) setTerrain(terrain::Floor);
      break;
    case '4':
      setKind(kind::Target);
      setTerrain(terrain::Floor);
      break;
    case 'A':
    case 'a':
      setTerrain(terrain::Start);
      // Unstable ground is kept; lava or a target becomes stable.
      if (!onStandingGround) setKind(kind::Stable);
      break;
    case 'B':
    case 'b':
      setTerrain(terrain::Box);
      if (!onStandingGround) setKind(kind::Stable);
      break;
    case 'C':
    case 'c': setTerrain(terrain::Floor); break;
    case 'D':
    case 'd':
      setTerrain(terrain::Wall);
      if (brush.kind == kind::Target) setKind(kind::Stable);
      break;
    default: break;
  }
  return change;
}

RewriteCounts RewriteArea(AreaGrid& grid) {
  ShapeWalls(grid);
  const AreaCensus census = CountArea(grid);
  RewriteCounts counts;
  counts.starts = static_cast<std::int16_t>(census.StartsOnStandingGround());
  // Three boxes and two free targets give 1 + 3 - 2 = 2, which IsPlayable refuses; equal numbers
  // give 1.
  counts.balance = static_cast<std::int16_t>(1 + census.BoxesOffTarget() - census.freeTargets);
  counts.noBox = census.BoxesOffTarget() == 0;
  return counts;
}

}  // namespace morvane
