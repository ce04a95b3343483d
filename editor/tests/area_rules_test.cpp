/*
 * Checks the rules for area cells: how RewriteArea reshapes walls and counts starts, boxes and
 * targets, and how ApplyBrushKey keeps ground and terrain compatible. A cell code is terrain times
 * ten plus ground, so 153 is terrain 15 on ground 3, lava. The wall tests draw a grid from text,
 * rewrite it and compare either a picture of the result or the cells themselves. The counting and
 * brush tests run tables of cases, each with a fresh grid or brush.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/cp437.h"
#include "editor/area_rules.h"

namespace morvane {
namespace {

// A grid of stable floor with the picture at the top-left corner: '#' stable wall, '~' wall on
// lava, '%' wall on unstable ground; anything else stays floor.
AreaGrid GridFromPicture(const std::vector<std::string>& rows, int left = 1, int top = 1) {
  AreaGrid grid;
  grid.cells.fill(31);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      const int x = left + static_cast<int>(c);
      const int y = top + static_cast<int>(r);
      switch (rows[r][c]) {
        // All three wall signs start as terrain 15, the lone wall, so a joined shape in the result
        // can only come from RewriteArea.
        case '#': grid.At(x, y) = 151; break;
        case '%': grid.At(x, y) = 152; break;
        case '~': grid.At(x, y) = 153; break;
        default: break;
      }
    }
  }
  return grid;
}

// How a wall looks on the screen, by its tens value; '.' for everything that is not a wall.
std::string WallPicture(const AreaGrid& grid, int width, int height, int left = 1, int top = 1) {
  // The order follows the wall terrains upwards from WallFirst. Code 131 has terrain 13 and gives
  // "═", 151 has terrain 15 and gives "O".
  static const char* const kGlyphs[] = {"╣", "║", "╗", "╝", "╚", "╔", "╩", "╦", "╠", "═", "╬", "O"};
  std::string out;
  for (int y = top; y < top + height; ++y) {
    for (int x = left; x < left + width; ++x) {
      const int t = TerrainOf(grid.At(x, y));
      out += IsWallTerrain(t) ? kGlyphs[t - terrain::WallFirst] : ".";
    }
    out += "\n";
  }
  return out;
}

struct ShapeCase {
  const char* name;
  std::vector<std::string> picture;
  std::string expected;
};

TEST(RewriteArea, WallsJoinTheirNeighbours) {
  const ShapeCase cases[] = {
      {"lone wall", {"...", ".#.", "..."}, "...\n.O.\n...\n"},
      {"row of three", {"###"}, "═══\n"},
      {"vertical pair", {"#", "#"}, "║\n║\n"},
      {"L", {"#..", "#..", "###"}, "║..\n║..\n╚══\n"},
      {"mirrored L", {"###", "..#"}, "══╗\n..║\n"},
      {"block of nine", {"###", "###", "###"}, "╔╦╗\n╠╬╣\n╚╩╝\n"},
      {"walls on every ground", {"#~%"}, "═══\n"},
  };
  for (const ShapeCase& c : cases) {
    // Starting at (5, 5) keeps the picture away from the border, so floor surrounds the walls on
    // each side.
    AreaGrid grid = GridFromPicture(c.picture, 5, 5);
    RewriteArea(grid);
    const int width = static_cast<int>(c.picture[0].size());
    EXPECT_EQ(WallPicture(grid, width, static_cast<int>(c.picture.size()), 5, 5), c.expected) << c.name;
  }
}

TEST(RewriteArea, KeepsTheGroundOfEveryWallAndTouchesNothingElse) {
  AreaGrid grid = GridFromPicture({"#~%"});
  // A target, a box on unstable ground, a box on a target and a start, none of which may change.
  grid.At(10, 10) = 34;
  grid.At(11, 10) = 22;
  grid.At(12, 10) = 24;
  grid.At(13, 10) = 12;
  AreaGrid expected = grid;
  // Only the terrain moves from 15 to 13, a horizontal wall; the last digit stays, so 151, 153 and
  // 152 become 131, 133 and 132.
  expected.At(1, 1) = 131;
  expected.At(2, 1) = 133;
  expected.At(3, 1) = 132;
  RewriteArea(grid);
  EXPECT_EQ(grid, expected);
}

TEST(RewriteArea, TheBorderOfTheFieldIsNoWall) {
  // Column by column, (1, 25) and (2, 1) lie side by side in memory; on the field they do not touch.
  AreaGrid grid = GridFromPicture({});
  grid.At(1, 25) = 151;
  grid.At(2, 1) = 151;
  // These two corners begin with the joined shapes "╬" and "║" but have no wall beside them, so
  // both must fall back to 151.
  grid.At(30, 1) = 141;
  grid.At(30, 25) = 51;
  RewriteArea(grid);
  EXPECT_EQ(grid.At(1, 25), 151);
  EXPECT_EQ(grid.At(2, 1), 151);
  EXPECT_EQ(grid.At(30, 1), 151);
  EXPECT_EQ(grid.At(30, 25), 151);
}

// The second pass starts from joined shapes instead of lone walls, so the result must depend on
// where walls are and not on their previous shape.
TEST(RewriteArea, ShapingTwiceChangesNothing) {
  AreaGrid grid = GridFromPicture({"#.#.##", "######", ".#..#.", "~~%..#"});
  RewriteArea(grid);
  const AreaGrid once = grid;
  RewriteArea(grid);
  EXPECT_EQ(grid, once);
}

// The expected balance is 1 plus boxes minus targets: two boxes and one target give 2, one target
// without a box gives 0. In these cases an area is playable with exactly one start, a balance of 1
// and at least one box.
struct CountCase {
  const char* name;
  std::vector<CellCode> codes;  // placed along row 1 of a lava field
  std::int16_t starts;
  std::int16_t balance;
  bool noBox;
  bool playable;
};

TEST(RewriteArea, CountsStartsBoxesAndTargets) {
  const CountCase cases[] = {
      {"the new area", {12}, 1, 1, true, false},
      {"two starts", {11, 12, 21, 34}, 2, 1, false, false},
      {"two boxes, one target", {11, 21, 22, 34}, 1, 2, false, false},
      {"one box, one target", {11, 21, 34}, 1, 1, false, true},
      {"a box on unstable ground", {12, 22, 34}, 1, 1, false, true},
      {"a box on a target is no box and no target", {11, 24, 21, 34}, 1, 1, false, true},
      {"targets without boxes", {11, 34}, 1, 0, true, false},
      {"walls and floor count nothing", {11, 151, 41, 31, 32, 33, 21, 34}, 1, 1, false, true},
      {"no start", {21, 34}, 0, 1, false, false},
  };
  for (const CountCase& c : cases) {
    AreaGrid grid;
    // Lava floor counts as nothing, so the totals come from the listed codes alone.
    grid.cells.fill(33);
    for (std::size_t i = 0; i < c.codes.size(); ++i) grid.At(static_cast<int>(i) + 1, 1) = c.codes[i];
    const RewriteCounts counts = RewriteArea(grid);
    EXPECT_EQ(counts.starts, c.starts) << c.name;
    EXPECT_EQ(counts.balance, c.balance) << c.name;
    EXPECT_EQ(counts.noBox, c.noBox) << c.name;
    EXPECT_EQ(IsPlayable(counts), c.playable) << c.name;
  }
}

// When ground and terrain do not go together, the key pressed last wins and the other half falls
// back, to floor or to stable ground. So "b3" ends as lava with floor, while "3A" ends as stable
// ground with a start. The two flags describe the last key only.
struct BrushCase {
  const char* name;
  const char* keys;  // all but the last set the brush up; the last is the key under test
  Brush expected;
  bool kindChanged;
  bool terrainChanged;
};

TEST(ApplyBrushKey, KeepsOnlyAllowedCombinations) {
  using namespace kind;
  using namespace terrain;
  const BrushCase cases[] = {
      {"3 on a box brings floor", "b3", {Lava, Floor}, true, true},
      {"3 on a start brings floor", "A3", {Lava, Floor}, true, true},
      {"3 on a wall keeps the wall", "d3", {Lava, Wall}, true, false},
      {"4 on a wall brings floor", "D4", {Target, Floor}, true, true},
      {"4 on floor", "4", {Target, Floor}, true, false},
      {"D on a target brings stable ground", "4D", {Stable, Wall}, true, true},
      {"D on lava keeps lava", "3d", {Lava, Wall}, false, true},
      {"A on lava brings stable ground", "3A", {Stable, Start}, true, true},
      {"a is A", "a", {Stable, Start}, false, true},
      {"B on a target brings stable ground", "4b", {Stable, Box}, true, true},
      {"B keeps unstable ground", "2B", {Unstable, Box}, false, true},
      {"C leaves the kind", "2bC", {Unstable, Floor}, false, true},
      {"the current kind again", "1", {Stable, Floor}, false, false},
      {"the current terrain again", "c", {Stable, Floor}, false, false},
      {"other keys", "2x", {Unstable, Floor}, false, false},
  };
  for (const BrushCase& c : cases) {
    // A new brush is stable floor, which is why "1" or "c" alone reports no change.
    Brush brush;
    const std::string keys = c.keys;
    for (std::size_t i = 0; i + 1 < keys.size(); ++i) ApplyBrushKey(brush, static_cast<std::uint8_t>(keys[i]));
    // The key under test is taken with back(), so a case needs at least one key.
    const BrushChange change = ApplyBrushKey(brush, static_cast<std::uint8_t>(keys.back()));
    EXPECT_EQ(brush, c.expected) << c.name;
    EXPECT_EQ(change.kind, c.kindChanged) << c.name;
    EXPECT_EQ(change.terrain, c.terrainChanged) << c.name;
  }
}

}  // namespace
}  // namespace morvane
