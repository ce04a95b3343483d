#include <gtest/gtest.h>

#include "platform/console.h"
#include "play/move_screen.h"
#include "screenkit/cell_look.h"
#include "testing/headless.h"

namespace morvane {
namespace {

PlayState Field(int x, int y) {
  PlayState s;
  s.grid.cells.fill(31);
  s.playerColumn = static_cast<std::uint8_t>(x);
  s.playerRow = static_cast<std::uint8_t>(y);
  return s;
}

TEST(MoveScreen, DrawsTheCellsAMoveTouches) {
  Headless h;
  PlayState s = Field(5, 5);
  s.grid.At(5, 5) = 32;
  s.grid.At(6, 5) = 24;
  EXPECT_EQ(PlayMove(s, {false, 1, 0}), MoveOutcome::Continue);  // push from a target onto floor
  EXPECT_EQ(h.Cell(5, 5), (ScreenCell{' ', 7, 6, false}));       // floor of an unstable cell
  EXPECT_EQ(h.Cell(6, 5), (ScreenCell{1, 9, 2, false}));         // ☺ on the target
  EXPECT_EQ(h.Cell(7, 5), (ScreenCell{254, 5, 0, false}));       // ■ on black

  EXPECT_EQ(PlayMove(s, {true, 1, 0}), MoveOutcome::Continue);  // take it
  EXPECT_EQ(h.Row(17, 32, 40), "ablegen  ");
  EXPECT_EQ(h.Cell(7, 5), (ScreenCell{2, 9, 0, false}));  // ☻
  EXPECT_EQ(h.Cell(6, 5).bg, 2);
  EXPECT_EQ(h.Cell(6, 5).glyph, ' ');

  EXPECT_EQ(PlayMove(s, {true, -1, 0}), MoveOutcome::Continue);  // put it down, step back
  EXPECT_EQ(h.Row(17, 32, 40), "aufnehmen");
  EXPECT_EQ(h.Cell(7, 5), (ScreenCell{254, 5, 0, false}));
  EXPECT_EQ(h.Cell(6, 5), (ScreenCell{1, 9, 2, false}));
}

// In the symbols mode a ground mark comes back when the player leaves its cell, and a box shows
// whether it stands on a target or on unstable ground.
TEST(MoveScreen, SymbolsStayUnderThePlayerAndTheBoxes) {
  SetCellSymbols(CellSymbols::On);
  Headless h;
  PlayState s = Field(2, 5);
  s.grid.At(3, 5) = 21;
  s.grid.At(4, 5) = 34;
  s.grid.At(5, 5) = 32;
  struct Step {
    int playerX;
    std::uint8_t playerBg;
    std::uint8_t leftGlyph;  // the cell the player left: its mark (White) or a blank
    int leftBg;
    ScreenCell box;  // the box's new cell
  } steps[] = {
      {3, 0, ' ', 0, {0xFB, 5, 2, false}},  // √ on the target
      {4, 2, ' ', 0, {0xDC, 5, 6, false}},  // ▄ on unstable ground
      {5, 6, 0xF9, 2, {254, 5, 0, false}},  // the target's ∙ is back
      {6, 0, 0xB0, 6, {254, 5, 0, false}},  // and the unstable ░
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.playerX);
    EXPECT_EQ(PlayMove(s, {false, 1, 0}), MoveOutcome::Continue);
    const ScreenCell& left = h.Cell(step.playerX - 1, 5);
    EXPECT_EQ(left.glyph, step.leftGlyph);
    EXPECT_EQ(left.bg, step.leftBg);
    if (step.leftGlyph != ' ') {
      EXPECT_EQ(left.fg, 15);
    }
    EXPECT_EQ(h.Cell(step.playerX, 5), (ScreenCell{1, 9, step.playerBg, false}));
    EXPECT_EQ(h.Cell(step.playerX + 1, 5), step.box);
  }

  s = Field(4, 8);
  s.grid.At(4, 8) = 34;
  s.holdsBox = true;
  EXPECT_EQ(PlayMove(s, {true, 1, 0}), MoveOutcome::Continue);  // put down on the target
  EXPECT_EQ(h.Cell(4, 8), (ScreenCell{0xFB, 5, 2, false}));
  SetCellSymbols(CellSymbols::Auto);
}

TEST(MoveScreen, NothingIsDrawnForAMoveThatIsNotPossible) {
  Headless h;
  PlayState s = Field(5, 5);
  s.grid.At(6, 5) = 31;
  const TextScreen before = Screen();
  EXPECT_EQ(PlayMove(s, {true, 1, 0}), MoveOutcome::Continue);
  EXPECT_EQ(Screen().cells, before.cells);
}

// Holding a box, the player pushes a box that lies on unstable ground into lava: two hazards.
MoveOutcome PushFromUnstableIntoLava() {
  PlayState s = Field(5, 5);
  s.holdsBox = true;
  s.grid.At(6, 5) = 22;
  s.grid.At(7, 5) = 33;
  MoveOutcome outcome = MoveOutcome::Continue;
  EXPECT_EQ(RunHeadless([&] { outcome = PlayMove(s, {false, 1, 0}); }).end, RunEnd::Returned);
  return outcome;
}

struct AnswerCase {
  const char* keys;
  MoveOutcome outcome;
};

TEST(MoveScreen, TwoHazardsAskTwiceAndTheSecondAnswerDecides) {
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
        EXPECT_EQ(h.Cell(32, 16), (ScreenCell{'J', 9, 1, false}));
        EXPECT_EQ(h.CursorColumn(), 32);
      })
      .Keys("\r")
      .Check([&] {
        EXPECT_EQ(h.Row(12, 2, 38), "Eine Kiste wurde von Lava vernichtet.");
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
      {"\rJN\r", MoveOutcome::GiveUp},  // Enter before a letter does nothing
      {"nx\r", MoveOutcome::GiveUp},    // lower case counts, other keys do nothing
      {"NjJ\r", MoveOutcome::Retry},    // the answer can change before Enter
  };
  for (const AnswerCase& c : cases) {
    SCOPED_TRACE(c.keys);
    Headless h;
    h.Keys(c.keys);
    bool retry = false;
    EXPECT_EQ(RunHeadless([&] { retry = AskRetry(HazardKind::WalkedIntoLava); }).end, RunEnd::Returned);
    EXPECT_EQ(retry, c.outcome == MoveOutcome::Retry);
    EXPECT_TRUE(h.Exhausted());
  }
}

}  // namespace
}  // namespace morvane
