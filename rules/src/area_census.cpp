/*
 * Tallies an area in one pass, splitting each cell code into terrain and ground digit; the totals
 * are then summed from those tallies without another look at the grid.
 */
#include "rules/area_census.h"

namespace morvane {

int AreaCensus::Starts() const {
  int n = 0;
  for (int count : starts) n += count;
  return n;
}

int AreaCensus::StartsOnStandingGround() const { return starts[kind::Stable] + starts[kind::Unstable]; }

int AreaCensus::BoxesOffTarget() const { return boxes[kind::Stable] + boxes[kind::Unstable]; }

AreaCensus CountArea(const AreaGrid& grid) {
  AreaCensus c;
  for (CellCode code : grid.cells) {
    const auto ground = static_cast<std::size_t>(KindOf(code));
    switch (TerrainOf(code)) {
      case terrain::Start: ++c.starts[ground]; break;
      case terrain::Box: ++c.boxes[ground]; break;
      case terrain::Floor:
        // A target under a box (24) or a start (14) has another terrain and never gets here.
        if (ground == kind::Target) ++c.freeTargets;
        break;
      default: break;
    }
  }
  return c;
}

}  // namespace morvane
