#include <gtest/gtest.h>

#include <vector>

#include "rules/moves.h"

namespace morvane {
namespace {

using H = HazardKind;

// One row of the field: the player at column x, then the cell ahead and the cell behind (right).
struct MoveCase {
  const char* name;
  bool carry;
  bool holdsBox;
  int x;
  CellCode here, ahead, behind;
  // expected
  bool moves;
  bool holdsBoxAfter;
  CellCode hereAfter, aheadAfter, behindAfter;
  int boxesDelta;
  std::vector<H> hazards;
};

constexpr int kRow = 5;
constexpr CellCode kWall = 151;

std::vector<H> Hazards(const MoveReport& r) {
  std::vector<H> out;
  for (int i = 0; i < r.HazardCount(); ++i) out.push_back(r.HazardAt(i));
  return out;
}

TEST(Moves, RulesTable) {
  const std::vector<MoveCase> cases = {
      {"walk into wall", false, false, 5, 31, kWall, 31, false, false, 31, kWall, 31, 0, {}},
      {"push box against box", false, false, 5, 31, 21, 21, false, false, 31, 21, 21, 0, {}},
      {"push box against wall", false, false, 5, 31, 21, kWall, false, false, 31, 21, kWall, 0, {}},
      {"push box against edge", false, false, 29, 31, 21, 0, false, false, 31, 21, 0, 0, {}},
      {"walk onto target", false, false, 5, 31, 34, 31, true, false, 31, 34, 31, 0, {}},
      {"push off target", false, false, 5, 31, 24, 31, true, false, 31, 34, 21, +1, {}},
      {"push target to target", false, false, 5, 31, 24, 34, true, false, 31, 34, 24, 0, {}},
      {"push onto target", false, false, 5, 32, 21, 34, true, false, 32, 31, 24, -1, {}},
      {"push onto unstable", false, false, 5, 31, 21, 32, true, false, 31, 31, 22, 0, {}},
      {"push holding a box", false, true, 5, 31, 21, 31, true, true, 31, 31, 21, 0, {}},
      {"walk onto unstable", false, false, 5, 31, 32, 31, true, false, 31, 32, 31, 0, {}},
      {"walk onto unstable with box", false, true, 5, 31, 32, 31, true, true, 31, 32, 31, 0, {H::CellCollapsed}},
      {"walk into lava", false, false, 5, 31, 33, 31, true, false, 31, 33, 31, 0, {H::WalkedIntoLava}},
      {"push box into lava", false, false, 5, 31, 21, 33, true, false, 31, 31, 23, 0, {H::BoxInLava}},
      {"collapse, then box into lava",
       false,
       true,
       5,
       34,
       22,
       33,
       true,
       true,
       34,
       32,
       23,
       0,
       {H::CellCollapsed, H::BoxInLava}},
      {"put down on target", true, true, 5, 34, 31, 31, true, false, 24, 31, 31, -1, {}},
      {"put down on stable", true, true, 5, 31, 32, 31, true, false, 21, 32, 31, 0, {}},
      {"put down, step onto lava", true, true, 5, 31, 33, 31, true, false, 21, 33, 31, 0, {H::WalkedIntoLava}},
      {"put down facing wall", true, true, 5, 31, kWall, 31, false, true, 31, kWall, 31, 0, {}},
      {"put down facing box", true, true, 5, 31, 21, 31, false, true, 31, 21, 31, 0, {}},
      {"pick up", true, false, 5, 31, 21, 31, true, true, 31, 31, 31, 0, {}},
      {"pick up from target", true, false, 5, 31, 24, 31, true, true, 31, 34, 31, +1, {}},
      {"pick up from unstable", true, false, 5, 31, 22, 31, true, true, 31, 32, 31, 0, {H::CellCollapsed}},
      {"pick up facing floor", true, false, 5, 31, 31, 21, false, false, 31, 31, 21, 0, {}},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.name);
    PlayState s;
    s.grid.cells.fill(31);
    s.grid.At(c.x, kRow) = c.here;
    s.grid.At(c.x + 1, kRow) = c.ahead;
    if (c.x + 2 <= kAreaColumns) s.grid.At(c.x + 2, kRow) = c.behind;
    s.playerColumn = static_cast<std::uint8_t>(c.x);
    s.playerRow = kRow;
    s.holdsBox = c.holdsBox;
    s.boxesOffTarget = 3;

    const MoveReport r = Press(s, {c.carry, 1, 0});

    EXPECT_EQ(s.playerColumn, c.moves ? c.x + 1 : c.x);
    EXPECT_EQ(s.playerRow, kRow);
    EXPECT_EQ(r.count == 0, !c.moves);
    EXPECT_EQ(s.holdsBox, c.holdsBoxAfter);
    EXPECT_EQ(s.grid.At(c.x, kRow), c.hereAfter);
    EXPECT_EQ(s.grid.At(c.x + 1, kRow), c.aheadAfter);
    if (c.x + 2 <= kAreaColumns) {
      EXPECT_EQ(s.grid.At(c.x + 2, kRow), c.behindAfter);
    }
    EXPECT_EQ(s.boxesOffTarget, 3 + c.boxesDelta);
    EXPECT_EQ(Hazards(r), c.hazards);
  }
}

TEST(Moves, PushUpAndLeftUseTheDirection) {
  PlayState s;
  s.grid.cells.fill(31);
  s.grid.At(5, 4) = 21;
  s.playerColumn = 5;
  s.playerRow = 5;
  Press(s, {false, 0, -1});
  EXPECT_EQ(s.playerRow, 4);
  EXPECT_EQ(s.grid.At(5, 3), 21);
  s.grid.At(4, 4) = 21;
  Press(s, {true, -1, 0});
  EXPECT_EQ(s.playerColumn, 4);
  EXPECT_TRUE(s.holdsBox);
  EXPECT_EQ(s.grid.At(4, 4), 31);
}

// A key whose first cell lies off the field does nothing, whatever lies at the edge: walking,
// pushing, picking up and putting down, from each edge.
TEST(Moves, KeysAgainstTheFieldsEdgeDoNothing) {
  const struct {
    int x, y;
    MoveKey key;
  } edges[] = {
      {1, 9, {false, -1, 0}}, {kAreaColumns, 9, {false, 1, 0}}, {9, 1, {false, 0, -1}}, {9, kAreaRows, {false, 0, 1}},
      {1, 9, {true, -1, 0}},  {kAreaColumns, 9, {true, 1, 0}},  {9, 1, {true, 0, -1}},  {9, kAreaRows, {true, 0, 1}},
  };
  for (const auto& e : edges) {
    for (const bool holdsBox : {false, true}) {
      SCOPED_TRACE(std::to_string(e.x) + "," + std::to_string(e.y) + (e.key.carry ? " carry" : " walk") +
                   (holdsBox ? ", holding a box" : ""));
      PlayState s;
      s.grid.cells.fill(21);  // boxes everywhere, on floor beside the player
      s.grid.At(e.x, e.y) = 31;
      s.playerColumn = static_cast<std::uint8_t>(e.x);
      s.playerRow = static_cast<std::uint8_t>(e.y);
      s.holdsBox = holdsBox;
      s.boxesOffTarget = 3;
      const PlayState before = s;
      EXPECT_EQ(Press(s, e.key).count, 0);
      EXPECT_EQ(s.grid, before.grid);
      EXPECT_EQ(s.playerColumn, before.playerColumn);
      EXPECT_EQ(s.playerRow, before.playerRow);
      EXPECT_EQ(s.holdsBox, holdsBox);
      EXPECT_EQ(s.boxesOffTarget, 3);
    }
  }
}

// The player's start is the last start in drawing order: the lowest row, and within it the
// rightmost column; a saved game's mark with a box (16x) puts the box in hand.
TEST(Start, TheLastStartInDrawingOrder) {
  AreaGrid grid;
  grid.cells.fill(31);
  grid.At(20, 3) = 11;
  grid.At(4, 9) = 12;
  grid.At(2, 9) = 161;
  StartCell s = FindStart(grid);
  EXPECT_TRUE(s.found);
  EXPECT_EQ(s.column, 4);
  EXPECT_EQ(s.row, 9);
  EXPECT_FALSE(s.holdsBox);

  grid.At(4, 9) = 32;
  s = FindStart(grid);
  EXPECT_EQ(s.column, 2);
  EXPECT_EQ(s.row, 9);
  EXPECT_TRUE(s.holdsBox);

  s = FindStart(NewAreaGrid());  // the editor's new area
  EXPECT_TRUE(s.found);
  EXPECT_EQ(s.column, 1);
  EXPECT_EQ(s.row, 1);
  EXPECT_FALSE(s.holdsBox);

  grid.cells.fill(34);
  EXPECT_FALSE(FindStart(grid).found);
}

// Play starts on the start cell, made floor of its kind, with the boxes off target counted as the
// grid stands (the box in hand of a saved game's mark included).
TEST(Start, PlayStartsOnTheStartMadeFloor) {
  const struct {
    CellCode start, floor;
    bool holdsBox;
    int boxesOffTarget;  // beside boxes 21 and 24
  } cases[] = {{11, 31, false, 1}, {12, 32, false, 1}, {14, 34, false, 1}, {161, 31, true, 2}, {164, 34, true, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.start));
    AreaGrid grid;
    grid.cells.fill(31);
    grid.At(3, 4) = 21;
    grid.At(8, 8) = 24;
    grid.At(7, 5) = c.start;
    PlayState s;
    ASSERT_TRUE(StartPlay(grid, s));
    EXPECT_EQ(s.playerColumn, 7);
    EXPECT_EQ(s.playerRow, 5);
    EXPECT_EQ(s.holdsBox, c.holdsBox);
    EXPECT_EQ(s.boxesOffTarget, c.boxesOffTarget);
    AreaGrid played = grid;
    played.At(7, 5) = c.floor;
    EXPECT_EQ(s.grid, played);
  }
  AreaGrid none;
  none.cells.fill(31);
  PlayState s;
  EXPECT_FALSE(StartPlay(none, s));
}

// What callers must keep to is checked in test builds: a report holds at most the steps of the
// longest move, a cell lies inside the field.
TEST(ChecksDeathTest, ReportCapacityAndGridBounds) {
#ifdef NDEBUG
  GTEST_SKIP() << "checks are compiled out";
#endif
  MoveReport report;
  for (int i = 0; i < MoveReport::kMostSteps; ++i) report.Add(MoveStep{});
  EXPECT_DEATH(report.Add(MoveStep{}), "check failed: count < kMostSteps");
  AreaGrid grid;
  EXPECT_DEATH(grid.At(0, 1), "check failed: InField");
  EXPECT_DEATH(grid.At(kAreaColumns, kAreaRows + 1), "check failed: InField");
}

}  // namespace
}  // namespace morvane
