/*
 * Runs CountArea over short rows of cell codes and compares the sums, and the target entries read
 * directly from the tallies, with the expected counts.
 */
#include <gtest/gtest.h>

#include <vector>

#include "rules/area_census.h"

namespace morvane {
namespace {

struct CensusCase {
  const char* name;
  std::vector<CellCode> codes;  // placed along row 1 of a field of walls
  int starts, startsOnStandingGround, startsOnTarget;
  int boxesOffTarget, boxesOnTarget, freeTargets;
};

TEST(CountArea, CountsStartsBoxesAndFreeTargetsByTheGroundBeneath) {
  // In the second case 13 lies on lava, so it shows in the total of 4 but neither among the 2 on
  // standing ground (11, 12) nor as the 1 on a target (14).
  const CensusCase cases[] = {
      {"nothing but walls", {}, 0, 0, 0, 0, 0, 0},
      {"starts on every ground", {11, 12, 13, 14}, 4, 2, 1, 0, 0, 0},
      {"boxes off and on a target", {21, 22, 24, 24}, 0, 0, 0, 2, 2, 0},
      {"free targets only where nothing stands", {34, 34, 14, 24}, 1, 0, 1, 0, 1, 2},
      {"floor, lava and walls count nothing", {31, 32, 33, 41, 153}, 0, 0, 0, 0, 0, 0},
      {"a saved player with a box is no start and no box", {161, 164}, 0, 0, 0, 0, 0, 0},
  };
  for (const CensusCase& c : cases) {
    AreaGrid grid;
    // Walls add to no tally, so the counts come from the listed codes alone.
    grid.cells.fill(MakeCell(terrain::Wall, kind::Stable));
    // Columns start at 1, hence the + 1; a list must not be longer than a row.
    for (std::size_t i = 0; i < c.codes.size(); ++i) grid.At(static_cast<int>(i) + 1, 1) = c.codes[i];
    const AreaCensus census = CountArea(grid);
    EXPECT_EQ(census.Starts(), c.starts) << c.name;
    EXPECT_EQ(census.StartsOnStandingGround(), c.startsOnStandingGround) << c.name;
    EXPECT_EQ(census.starts[kind::Target], c.startsOnTarget) << c.name;
    EXPECT_EQ(census.BoxesOffTarget(), c.boxesOffTarget) << c.name;
    EXPECT_EQ(census.boxes[kind::Target], c.boxesOnTarget) << c.name;
    EXPECT_EQ(census.freeTargets, c.freeTargets) << c.name;
  }
}

}  // namespace
}  // namespace morvane
