/*
 * Tests the rules for walking, pushing and carrying boxes, and then how a move is drawn and its
 * hazards are asked about. Walk and Carry change the PlayState and return a MoveReport; ShowMove
 * takes that report, draws the touched cells, runs a dialog for each hazard and gives back the
 * MoveOutcome. The first tests therefore need no screen, while the later ones create a Headless
 * before the move is shown.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/console.h"
#include "platform/headless.h"
#include "play/moves.h"

namespace morvane {
namespace {

using H = HazardKind;

// One row of the field: the player at column x, then the cell ahead and the cell behind (right).
struct MoveCase {
  // Names the row in the failure output, as the rows share one loop.
  const char* name;
  // Selects Carry, which picks up or puts down a box, instead of Walk, which steps or pushes.
  bool carry;
  bool holdsBox;
  int x;
  // Codes 21 to 24 are a box on the ground with code 31 to 34: a box on a target is 24, and taking
  // it away leaves 34.
  CellCode here, ahead, behind;
  // expected
  bool moves;
  bool holdsBoxAfter;
  CellCode hereAfter, aheadAfter, behindAfter;
  // Change in the number of boxes not on a target: -1 when one arrives on a target, +1 when one
  // leaves it, 0 from target to target.
  int boxesDelta;
  // In the order in which they are reported, which is part of what is compared.
  std::vector<H> hazards;
};

constexpr int kRow = 5;
constexpr CellCode kWall = 151;

// Copies the report's hazards into a vector so that one comparison covers their number, kind and
// order.
std::vector<H> Hazards(const MoveReport& r) {
  std::vector<H> out;
  for (int i = 0; i < r.HazardCount(); ++i) out.push_back(r.HazardAt(i));
  return out;
}

TEST(Moves, RulesTable) {
  // Reading "push onto target": the player on unstable 32 pushes box 21 towards target 34. The
  // cell ahead becomes floor 31, the one behind becomes 24, and one box fewer is off target. The
  // player's own cell keeps its code, since the player is not stored in the grid.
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
      {"collapse, then box into lava", false, true, 5, 34, 22, 33, true, true, 34, 32, 23, 0,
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
    // In the edge row the player is at 29, the box at 30 and the cell behind would be 31, outside
    // the field. It is neither set nor compared, and the 0 in that row is just a filler.
    if (c.x + 2 <= kAreaColumns) s.grid.At(c.x + 2, kRow) = c.behind;
    s.playerColumn = static_cast<std::uint8_t>(c.x);
    s.playerRow = kRow;
    s.holdsBox = c.holdsBox;
    // Starts at 3 so that a change in either direction shows up.
    s.boxesOffTarget = 3;

    // The table only moves right; the next test covers up and left.
    const MoveReport r = c.carry ? Carry(s, 1, 0) : Walk(s, 1, 0);

    EXPECT_EQ(s.playerColumn, c.moves ? c.x + 1 : c.x);
    EXPECT_EQ(s.playerRow, kRow);
    // An impossible move is recognised by an empty report, so the two must agree in each row.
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

// The box at (5, 4) is pushed up to (5, 3) and the player follows to (5, 4). The box then placed
// at (4, 4) is picked up to the left, and the player steps onto its cell, which is floor again.
TEST(Moves, PushUpAndLeftUseTheDirection) {
  PlayState s;
  s.grid.cells.fill(31);
  s.grid.At(5, 4) = 21;
  s.playerColumn = 5;
  s.playerRow = 5;
  Walk(s, 0, -1);
  EXPECT_EQ(s.playerRow, 4);
  EXPECT_EQ(s.grid.At(5, 3), 21);
  s.grid.At(4, 4) = 21;
  Carry(s, -1, 0);
  EXPECT_EQ(s.playerColumn, 4);
  EXPECT_TRUE(s.holdsBox);
  EXPECT_EQ(s.grid.At(4, 4), 31);
}

// Plain floor everywhere, so a test sets just the cells its move depends on.
PlayState Field(int x, int y) {
  PlayState s;
  s.grid.cells.fill(31);
  s.playerColumn = static_cast<std::uint8_t>(x);
  s.playerRow = static_cast<std::uint8_t>(y);
  return s;
}

TEST(MoveScreen, DrawsTheCellsAMoveTouches) {
  Headless h;
  // The player starts on unstable ground with a box on a target ahead, so one push shows three
  // different backgrounds: 6 unstable, 2 target and 0 floor.
  PlayState s = Field(5, 5);
  s.grid.At(5, 5) = 32;
  s.grid.At(6, 5) = 24;
  EXPECT_EQ(ShowMove(Walk(s, 1, 0)), MoveOutcome::Continue);  // push from a target onto floor
  EXPECT_EQ(h.Cell(5, 5), (ScreenCell{' ', 7, 6, false}));       // floor of an unstable cell
  EXPECT_EQ(h.Cell(6, 5), (ScreenCell{1, 9, 2, false}));         // ☺ on the target
  EXPECT_EQ(h.Cell(7, 5), (ScreenCell{254, 5, 0, false}));       // ■ on black

  EXPECT_EQ(ShowMove(Carry(s, 1, 0)), MoveOutcome::Continue);  // take it
  // The panel names what the carry key does next. The two blanks wipe the end of the longer
  // "aufnehmen".
  EXPECT_EQ(h.Row(17, 32, 40), "ablegen  ");
  EXPECT_EQ(h.Cell(7, 5), (ScreenCell{2, 9, 0, false}));  // ☻
  EXPECT_EQ(h.Cell(6, 5).bg, 2);
  EXPECT_EQ(h.Cell(6, 5).glyph, ' ');

  // The box is put down on the player's own cell (7, 5) before the step left to (6, 5).
  EXPECT_EQ(ShowMove(Carry(s, -1, 0)), MoveOutcome::Continue);  // put it down, step back
  EXPECT_EQ(h.Row(17, 32, 40), "aufnehmen");
  EXPECT_EQ(h.Cell(7, 5), (ScreenCell{254, 5, 0, false}));
  EXPECT_EQ(h.Cell(6, 5), (ScreenCell{1, 9, 2, false}));
}

TEST(MoveScreen, NothingIsDrawnForAMoveThatIsNotPossible) {
  Headless h;
  PlayState s = Field(5, 5);
  s.grid.At(6, 5) = 31;
  // A copy of the whole screen, so a change in any cell is noticed and not just one near the
  // player.
  const TextScreen before = Screen();
  EXPECT_EQ(ShowMove(Carry(s, 1, 0)), MoveOutcome::Continue);
  EXPECT_EQ(Screen().cells, before.cells);
}

// Holding a box, the player pushes a box that lies on unstable ground into lava: two hazards.
MoveOutcome PushFromUnstableIntoLava() {
  // The held box makes the unstable cell ahead collapse under the player, and the pushed box lands
  // in lava. The dialogs come in that order.
  PlayState s = Field(5, 5);
  s.holdsBox = true;
  s.grid.At(6, 5) = 22;
  s.grid.At(7, 5) = 33;
  MoveOutcome outcome = MoveOutcome::Continue;
  EXPECT_EQ(RunHeadless([&] { outcome = ShowMove(Walk(s, 1, 0)); }).end, RunEnd::Returned);
  return outcome;
}

// The keys are the full script for the dialogs: a letter and Enter for each one.
struct AnswerCase {
  const char* keys;
  MoveOutcome outcome;
};

TEST(MoveScreen, TwoHazardsAskTwiceAndTheSecondAnswerDecides) {
  // The pairs differ in both answers, so taking the first answer, or retrying on either J, would
  // fail a row.
  const AnswerCase cases[] = {
      {"J\rN\r", MoveOutcome::GiveUp},
      {"N\rJ\r", MoveOutcome::Retry},
      {"N\rj\r", MoveOutcome::Retry},
  };
  for (const AnswerCase& c : cases) {
    SCOPED_TRACE(c.keys);
    Headless h;
    h.Keys(c.keys);
    EXPECT_EQ(PushFromUnstableIntoLava(), c.outcome);
    // Both dialogs must have read their keys; a move that asked only once would leave the second
    // pair unread.
    EXPECT_TRUE(h.Exhausted());
    EXPECT_FALSE(h.CursorVisible());
  }
}

TEST(MoveScreen, HazardDialogsShowTheirTextAndTheAnswer) {
  Headless h;
  h.Check([&] {
     EXPECT_EQ(h.Row(10, 2, 35), "Die Zelle ist unter deinem und dem");
     EXPECT_EQ(h.Row(16, 2, 30), "Area nochmal versuchen? [J/N]");
     EXPECT_EQ(h.CursorColumn(), 32);
     EXPECT_EQ(h.CursorRow(), 16);
     EXPECT_TRUE(h.CursorVisible());
   })
      .Keys("j")
      .Check([&] {
        // The typed "j" is shown in upper case and the cursor stays on it, so a further letter
        // replaces the answer.
        EXPECT_EQ(h.Cell(32, 16), (ScreenCell{'J', 9, 1, false}));
        EXPECT_EQ(h.CursorColumn(), 32);
      })
      .Keys("\r")
      .Check([&] {
        EXPECT_EQ(h.Row(12, 2, 38), "Eine Kiste wurde von Lava vernichtet.");
        // This dialog has its question two rows higher than the first one, on row 14 instead of
        // 16.
        EXPECT_EQ(h.CursorRow(), 14);
        EXPECT_EQ(h.CursorColumn(), 32);
      })
      .Keys("n\r");
  EXPECT_EQ(PushFromUnstableIntoLava(), MoveOutcome::GiveUp);
  // The rest of the move is drawn over the second dialog's screen: the box lands on the lava cell.
  EXPECT_EQ(h.Cell(7, 5), (ScreenCell{254, 5, 1, false}));
}

TEST(MoveScreen, HazardAnswerNeedsALetterBeforeEnter) {
  const AnswerCase cases[] = {
      {"\rJN\r", MoveOutcome::GiveUp},   // Enter before a letter does nothing
      {"nx\r", MoveOutcome::GiveUp},     // lower case counts, other keys do nothing
      {"NjJ\r", MoveOutcome::Retry},     // the answer can change before Enter
  };
  for (const AnswerCase& c : cases) {
    SCOPED_TRACE(c.keys);
    Headless h;
    h.Keys(c.keys);
    bool retry = false;
    // Calls the question directly, without a move, so one answer is enough here.
    EXPECT_EQ(RunHeadless([&] { retry = AskRetry(HazardKind::WalkedIntoLava); }).end, RunEnd::Returned);
    EXPECT_EQ(retry, c.outcome == MoveOutcome::Retry);
    EXPECT_TRUE(h.Exhausted());
  }
}

}  // namespace
}  // namespace morvane
