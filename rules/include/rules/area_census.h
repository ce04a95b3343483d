#pragma once
// What an area holds: its starts, boxes and free targets, each by the ground kind beneath. Every
// check of an area (the editor before saving, the importer, the sample-world builder) counts with
// this one function and applies its own rule to the result.
#include <array>

#include "core/area_grid.h"

namespace morvane {

struct AreaCensus {
  // Indexed by the kind digit of the cell (kind::Stable .. kind::Target; other digits are counted
  // where they fall, so no cell is lost).
  using ByKind = std::array<int, 10>;
  ByKind starts{};      // terrain Start: 11, 12, 14 ...
  ByKind boxes{};       // terrain Box: 21, 22, and 24 for a box on a target
  int freeTargets = 0;  // target floor with nothing on it (34)

  int Starts() const;                  // on any ground
  int StartsOnStandingGround() const;  // on stable or unstable ground (11, 12)
  int BoxesOffTarget() const;          // on stable or unstable ground (21, 22)
};

AreaCensus CountArea(const AreaGrid& grid);

}  // namespace morvane
