#include <gtest/gtest.h>

#include "platform/console.h"
#include "platform/headless.h"
#include "play/move_screen.h"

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
  EXPECT_EQ(ShowMove(Walk(s, 1, 0)), MoveOutcome::Continue);  // push from a target onto floor
  EXPECT_EQ(h.Cell(5, 5), (ScreenCell{' ', 7, 6, false}));       // floor of an unstable cell
  EXPECT_EQ(h.Cell(6, 5), (ScreenCell{1, 9, 2, false}));         // ☺ on the target
  EXPECT_EQ(h.Cell(7, 5), (ScreenCell{254, 5, 0, false}));       // ■ on black

  EXPECT_EQ(ShowMove(Carry(s, 1, 0)), MoveOutcome::Continue);  // take it
  EXPECT_EQ(h.Row(17, 32, 40), "ablegen  ");
  EXPECT_EQ(h.Cell(7, 5), (ScreenCell{2, 9, 0, false}));  // ☻
  EXPECT_EQ(h.Cell(6, 5).bg, 2);
  EXPECT_EQ(h.Cell(6, 5).glyph, ' ');

  EXPECT_EQ(ShowMove(Carry(s, -1, 0)), MoveOutcome::Continue);  // put it down, step back
  EXPECT_EQ(h.Row(17, 32, 40), "aufnehmen");
  EXPECT_EQ(h.Cell(7, 5), (ScreenCell{254, 5, 0, false}));
  EXPECT_EQ(h.Cell(6, 5), (ScreenCell{1, 9, 2, false}));
}

TEST(MoveScreen, NothingIsDrawnForAMoveThatIsNotPossible) {
  Headless h;
  PlayState s = Field(5, 5);
  s.grid.At(6, 5) = 31;
  const TextScreen before = Screen();
  EXPECT_EQ(ShowMove(Carry(s, 1, 0)), MoveOutcome::Continue);
  EXPECT_EQ(Screen().cells, before.cells);
}

// Holding a box, the player pushes a box that lies on unstable ground into lava: two hazards.
MoveOutcome PushFromUnstableIntoLava() {
  PlayState s = Field(5, 5);
  s.holdsBox = true;
  s.grid.At(6, 5) = 22;
  s.grid.At(7, 5) = 33;
  MoveOutcome outcome = MoveOutcome::Continue;
  EXPECT_EQ(RunHeadless([&] { outcome = ShowMove(Walk(s, 1, 0)); }).end, RunEnd::Returned);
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
      {"\rJN\r", MoveOutcome::GiveUp},   // Enter before a letter does nothing
      {"nx\r", MoveOutcome::GiveUp},     // lower case counts, other keys do nothing
      {"NjJ\r", MoveOutcome::Retry},     // the answer can change before Enter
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
