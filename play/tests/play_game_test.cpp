/*
 * Plays whole games through PlayGame, from the stored areas to the lists and saved games left on
 * disk. A test prepares the files, queues keys, clock steps and screen checks on h_, and then
 * calls Play, which runs them in order; afterwards it reads the files back. The clock moves only
 * through Advance, so the expected times are exact. Several tests call Play more than once, and
 * the later games depend on what the earlier ones wrote.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "play/play_game.h"
#include "play/time_text.h"
#include "play_fixture.h"
#include "storage/highscores.h"

namespace morvane {
namespace {

class PlayGameTest : public PlayTest {
 protected:
  // Runs one game over the script queued so far. The game must return by itself with no key left,
  // so each script has to lead out of the game through Esc, a refusal or the closing notice.
  void Play(const NameString& user, bool continueSaved, bool saving) {
    const RunResult r = RunHeadless([&] { PlayGame(user, "WELT", continueSaved, saving); });
    EXPECT_EQ(r.end, RunEnd::Returned) << h_.Dump();
    EXPECT_TRUE(h_.Exhausted());
  }
  // The time takes two rows of the panel: hours and minutes on row 9, seconds on row 10.
  void ExpectElapsed(const char* hours, const char* seconds) {
    EXPECT_EQ(h_.Row(9, 31, 40), hours) << h_.Dump();
    EXPECT_EQ(h_.Row(10, 34, 40), seconds);
  }
  // Glyph 1 is the player with free hands and glyph 2 the player with a box; both have colour 9.
  void ExpectPlayer(int x, int y, std::uint8_t glyph) {
    EXPECT_EQ(h_.Cell(x, y).glyph, glyph) << h_.Dump();
    EXPECT_EQ(h_.Cell(x, y).fg, 9);
  }
};

TEST_F(PlayGameTest, GuestWinsTheOnlyAreaAndSeesBothNotices) {
  AddArea(Corridor("#SBT#"));
  h_.Check([&] {
      EXPECT_EQ(h_.Row(1, 31, 36), "Area 1");
      // Nobody has finished the area yet, so dashes stand in place of a best time.
      EXPECT_EQ(h_.Row(4, 37, 39), "---");
      EXPECT_EQ(h_.Row(12, 31, 38), "↑,↓,→,←:"_cp);
      EXPECT_EQ(h_.Row(17, 32, 40), "aufnehmen");
      EXPECT_EQ(h_.Row(22, 31, 40), "Esc: auf- ");
      EXPECT_EQ(h_.Row(23, 36, 40), "geben");
      ExpectPlayer(2, 2, 1);
      EXPECT_EQ(h_.Cell(3, 2).glyph, 254);
      EXPECT_FALSE(h_.CursorVisible());
    })
      .Advance(1234)
      .Check([&] { ExpectElapsed(" 0 h,  0 m", "12.34 s"); })
      .Right()
      .Advance(500)  // the notice stays open; its time is not the area's
      .Check([&] {
        EXPECT_EQ(h_.Row(6, 2, 34), "Glückwunsch! Sie haben diese Area"_cp);
        EXPECT_EQ(h_.Row(10, 2, 32), "    1  0h  0min 12.34s     Gast");
        // The new entry blinks. The guest's notice starts on row 6, which puts place 1 on row 10.
        EXPECT_TRUE(h_.Cell(10, 10).blink);
        EXPECT_FALSE(h_.Cell(10, 11).blink);
        EXPECT_EQ(h_.Row(21, 2, 21), "Weiter mit Enter ...");
      })
      .Enter()
      .Check([&] {
        EXPECT_EQ(h_.Row(12, 2, 13), "Glückwunsch!"_cp);
        EXPECT_EQ(h_.Row(15, 2, 32), "Mit Enter zurück zum Hauptmenü."_cp);
      })
      .Keys("x")
      .Enter();
  Play("Gast", false, false);
  const AreaHighscores list = ValueOf(ReadAreaHighscores(1));
  // 12.34 s and not 17.34 s: the 500 hundredths spent in the notice are not counted.
  EXPECT_EQ(list[0], (HighscoreEntry{"Gast", 1234}));
  EXPECT_EQ(list[1], HighscoreEntry{});
  // A guest leaves a place in the area's list but no files of their own.
  EXPECT_TRUE(std::filesystem::is_empty("user"));
}

TEST_F(PlayGameTest, RegisteredUserGetsTheUserPartAndTheBestTimeOnThePanel) {
  Register("GAST");  // a registered user, whatever the letters
  AddArea(Corridor("#SBT#"));
  AddArea(Corridor("#SBT#"));
  h_.Check([&] { EXPECT_EQ(h_.Row(22, 31, 40), "Esc: spei-"); })
      .Check([&] {
        EXPECT_EQ(h_.Row(23, 32, 40), "chern und");
        EXPECT_EQ(h_.Row(24, 32, 38), "beenden");
      })
      .Advance(705)
      .Right()
      .Check([&] {
        EXPECT_EQ(h_.Row(2, 2, 34), "Glückwunsch! Sie haben diese Area"_cp);
        EXPECT_EQ(h_.Row(6, 2, 32), "    1  0h  0min  7.05s     GAST");
        EXPECT_EQ(h_.Row(16, 2, 23), "Highscores - Benutzer:");
        EXPECT_EQ(h_.Row(18, 2, 23), "    1  0h  0min  7.05s");
        EXPECT_EQ(h_.Row(24, 2, 21), "Weiter mit Enter ...");
        // The longer notice for a registered user starts on row 2, so place 1 is on row 6 in the
        // area list and on row 18 in the user list.
        EXPECT_TRUE(h_.Cell(10, 6).blink);
        EXPECT_TRUE(h_.Cell(10, 18).blink);
      })
      .Enter()
      .Check([&] { EXPECT_EQ(h_.Row(1, 31, 36), "Area 2"); })
      .Esc();
  Play("GAST", false, true);
  EXPECT_EQ(ValueOf(ReadUserBestTimes("WELT", 1)), (UserBestTimes{705, 0, 0, 0, 0}));
  EXPECT_TRUE(ValueOf(HasSavedGame("WELT")));
  // Esc during area 2 saves that area, not the one just won.
  EXPECT_EQ(ValueOf(ReadSavedGame("WELT")).areaNumber, 2);

  // The next game shows the best time; a slower win enters behind it.
  h_.Check([&] {
      // This game does not continue the saved one, so it begins with area 1 again, where the
      // user's 7.05 s is now the best time.
      EXPECT_EQ(h_.Row(4, 31, 40), " 0 h,  0 m");
      EXPECT_EQ(h_.Row(5, 34, 40), " 7.05 s");
    })
      .Advance(900)
      .Right()
      .Check([&] {
        EXPECT_EQ(h_.Row(7, 2, 32), "    2  0h  0min  9.00s     GAST");
        EXPECT_TRUE(h_.Cell(10, 7).blink);
        EXPECT_FALSE(h_.Cell(10, 6).blink);
        EXPECT_TRUE(h_.Cell(10, 19).blink);
      })
      .Enter()
      .Esc();
  Play("GAST", false, true);
  // The second win is added to the list on disk and does not replace the first.
  EXPECT_EQ(ValueOf(ReadUserBestTimes("WELT", 1)), (UserBestTimes{705, 900, 0, 0, 0}));
}

// Lists written by a clock that ran over midnight hold times below 0: the panel shows the best
// valid time, wherever it stands in the list.
TEST_F(PlayGameTest, ThePanelShowsTheBestValidTime) {
  AddArea(Corridor("#SBT#"));
  struct Case {
    AreaHighscores list;
    const char* row4;  // columns 31 to 40
    const char* row5;  // columns 34 to 40
  };
  // In the first two rows the best valid time is 30000, which is 5 minutes, in different places.
  // In the last row neither -1 nor 0 is a valid time, so the dashes appear in spite of the names.
  const Case cases[] = {
      {{{{"ALT", -8000000}, {"ANNA", 30000}, {"BERT", 50000}}}, " 0 h,  5 m", " 0.00 s"},
      {{{{"BERT", 50000}, {"ALT", -3}, {"ANNA", 30000}}}, " 0 h,  5 m", " 0.00 s"},
      {{{{"ALT", -1}, {"GEIST", 0}}}, "      --- ", "       "},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(WriteAreaHighscores(1, c.list));
    // The check holds c by reference; that works because Play runs it within the same pass of the
    // loop.
    h_.Check([&] {
        EXPECT_EQ(h_.Row(4, 31, 40), c.row4) << h_.Dump();
        EXPECT_EQ(h_.Row(5, 34, 40), c.row5);
      }).Esc();
    Play("Gast", false, false);
  }
}

// The clock still reads 0 at the win, and a time of 0 would get no place in either list, so it is
// entered as 1.
TEST_F(PlayGameTest, AWinInTheFirstHundredthEntersBothListsWithOneHundredth) {
  Register();
  AddArea(Corridor("#SBT#"));
  h_.Right()  // typed ahead: read on the first pass, at 0.00 s
      .Check([&] {
        EXPECT_EQ(h_.Row(6, 2, 32), "    1  0h  0min  0.01s     ANNA") << h_.Dump();
        EXPECT_EQ(h_.Row(18, 2, 23), "    1  0h  0min  0.01s");
      })
      .Enter()
      .Enter();
  Play("ANNA", false, true);
  EXPECT_EQ(ValueOf(ReadAreaHighscores(1))[0], (HighscoreEntry{"ANNA", 1}));
  EXPECT_EQ(ValueOf(ReadUserBestTimes("WELT", 1)), (UserBestTimes{1, 0, 0, 0, 0}));
}

// The restart puts the player back on the start cell, but the clock runs on: 12.34 s stays, and
// another 100 hundredths make 13.34 s.
TEST_F(PlayGameTest, F1RestartsTheLayoutAndKeepsTheTime) {
  AddArea(Corridor("#S.BT#"));
  h_.Right()
      .Check([&] { ExpectPlayer(3, 2, 1); })
      .Advance(1234)
      .F(1)
      .Check([&] {
        ExpectPlayer(2, 2, 1);
        EXPECT_EQ(h_.Cell(3, 2).glyph, ' ');
        ExpectElapsed(" 0 h,  0 m", "12.34 s");
      })
      .Advance(100)
      .Check([&] { ExpectElapsed(" 0 h,  0 m", "13.34 s"); })
      .Esc();
  Play("Gast", false, false);
}

// Alt+1 as an xterm inside a multiplexer sends it ("±") restarts as F1 does; a pasted "d" is
// no move.
TEST_F(PlayGameTest, PlusMinusRestartsAndAPasteDoesNotMove) {
  AddArea(Corridor("#S.BT#"));
  // 0xF1 is the "±" of code page 437.
  h_.Right().Paste("d").Check([&] { ExpectPlayer(3, 2, 1); }).Key(0xF1).Check([&] { ExpectPlayer(2, 2, 1); }).Esc();
  Play("Gast", false, false);
}

// The step into lava happens at 500, and the retry goes on from there: the 100000 hundredths in
// the dialog do not count.
TEST_F(PlayGameTest, RetryResumesAtTheTimeOfTheFatalKey) {
  AddArea(Corridor("#SLBT#"));
  h_.Advance(500)
      .Right()
      .Advance(100000)  // the dialog stays open a long time
      .Keys("J\r")
      .Check([&] {
        ExpectPlayer(2, 2, 1);
        ExpectElapsed(" 0 h,  0 m", " 5.00 s");
      })
      .Esc();
  Play("Gast", false, false);
}

TEST_F(PlayGameTest, EscSavesTheStateAndContinuingRestoresIt) {
  Register();
  AddArea(Corridor("#S.B.T#"));
  // Right steps to column 3; "d" takes the box from column 4 and steps onto its cell. The saved
  // state therefore has the player there, holding the box.
  h_.Right().Keys("d").Advance(6543).Esc();
  Play("ANNA", false, true);
  ASSERT_TRUE(ValueOf(HasSavedGame("WELT")));
  const SavedState saved = ValueOf(ReadSavedGame("WELT"));
  EXPECT_EQ(saved.areaNumber, 1);
  EXPECT_EQ(saved.time, 6543);
  EXPECT_EQ(saved.grid.At(4, 2), 161);  // the player with a box, on stable ground
  // The start cell is saved as plain floor, because the player has left it and the saved grid
  // marks where the player is now.
  EXPECT_EQ(saved.grid.At(2, 2), 31);

  h_.Check([&] {
      ExpectPlayer(4, 2, 2);
      EXPECT_EQ(h_.Row(17, 32, 40), "ablegen  ");
      EXPECT_EQ(h_.Cell(2, 2).glyph, ' ');
      // 6543 hundredths are one minute and 5.43 s.
      ExpectElapsed(" 0 h,  1 m", " 5.43 s");
    })
      .Keys("d")  // put down on (4, 2), step to (5, 2)
      .Left()     // and push it back
      .Check([&] {
        ExpectPlayer(4, 2, 1);
        EXPECT_EQ(h_.Cell(3, 2).glyph, 254);
      })
      .Advance(57)
      .Esc();
  Play("ANNA", true, true);
  // The continued clock starts at the saved 6543, and 57 more make 6600.
  EXPECT_EQ(ValueOf(ReadSavedGame("WELT")).time, 6600);

  // F1 in a continued game goes back to the stored layout.
  h_.F(1).Check([&] { ExpectPlayer(2, 2, 1); }).Esc();
  Play("ANNA", true, true);
}

// The first step onto floor is harmless; the second, at 300, goes into lava. Saved are that time,
// without the 5000 spent in the dialog, and the area as it is stored, not as it was played.
TEST_F(PlayGameTest, GivingUpSavesTheStoredLayoutAndTheTimeBeforeTheFatalKey) {
  Register();
  const AreaGrid area = Corridor("#X.LBT#");
  AddArea(area);
  h_.Right().Advance(300).Right().Advance(5000).Keys("N\r");
  Play("ANNA", false, true);
  const SavedState saved = ValueOf(ReadSavedGame("WELT"));
  EXPECT_EQ(saved.areaNumber, 1);
  EXPECT_EQ(saved.time, 300);
  EXPECT_EQ(saved.grid, area);

  h_.Check([&] {
      ExpectPlayer(2, 2, 1);
      // The start was on unstable ground, and its background 6 shows that this kind of start cell
      // survives saving and loading.
      EXPECT_EQ(h_.Cell(2, 2).bg, 6);
      ExpectElapsed(" 0 h,  0 m", " 3.00 s");
    }).Esc();
  Play("ANNA", true, true);
}

// A win is saved before the next area begins, so an end of the program in between does not lose
// it. Continuing from such a state opens area 2 with the clock at 0.
TEST_F(PlayGameTest, ASavedGameOfAWonAreaGoesOnWithTheNextArea) {
  Register();
  AddArea(Corridor("#SBT#"));
  AddArea(Corridor("#S.BT#"));
  // The program ends while the second area runs: the saved game holds the won first one.
  h_.Advance(100).Right().Enter();
  // Called without Play, because here the script is meant to run out while the game is still
  // waiting for a key.
  EXPECT_EQ(RunHeadless([&] { PlayGame("ANNA", "WELT", false, true); }).end, RunEnd::ScriptExhausted);
  ASSERT_TRUE(ValueOf(HasSavedGame("WELT")));
  EXPECT_EQ(ValueOf(ReadSavedGame("WELT")).areaNumber, 1);

  h_.Check([&] {
      EXPECT_EQ(h_.Row(1, 31, 36), "Area 2");
      ExpectElapsed(" 0 h,  0 m", " 0.00 s");
    })
      .Right()  // a key that wins nothing
      .Esc();
  Play("ANNA", true, true);
  // The win was ranked when it happened; continuing must not enter it a second time.
  EXPECT_EQ(ValueOf(ReadAreaHighscores(1))[1], HighscoreEntry{});
  EXPECT_EQ(ValueOf(ReadUserBestTimes("WELT", 1)), (UserBestTimes{100, 0, 0, 0, 0}));
}

TEST_F(PlayGameTest, ASavedWinOfTheLastAreaShowsTheClosingNoticeAndEmptiesTheSavedGame) {
  Register();
  AddArea(Corridor("#SBT#"));
  SavedState won;
  // The only box already stands on its target, so this saved state counts as won as soon as it is
  // loaded.
  won.grid = Corridor("#.S*#");
  won.areaNumber = 1;
  won.time = 100;
  EXPECT_TRUE(WriteSavedGame("WELT", won));
  ASSERT_TRUE(ValueOf(HasSavedGame("WELT")));
  h_.Check([&] { EXPECT_TRUE(h_.Shows("Sie haben alle Areas gemeistert!")); }).Enter();
  Play("ANNA", true, true);
  EXPECT_FALSE(ValueOf(HasSavedGame("WELT")));
  // The closing notice is shown without ranking the saved time of 100.
  EXPECT_EQ(ValueOf(ReadAreaHighscores(1))[0], HighscoreEntry{});
}

// A stored time is another program's as much as this one's: it is taken within 0 and the largest
// time the panel shows, and the clock goes on from there without overflowing.
TEST_F(PlayGameTest, ASavedTimeOutsideThePanelsRangeIsTakenWithinIt) {
  Register();
  AddArea(Corridor("#SBT#"));
  SavedState saved;
  saved.grid = Corridor("#SBT#");
  saved.areaNumber = 1;
  // Adding the 250 below to this value would overflow, so it has to be brought into range before
  // the clock goes on.
  saved.time = INT32_MAX;
  EXPECT_TRUE(WriteSavedGame("WELT", saved));
  h_.Advance(250).Check([&] { ExpectElapsed("99 h, 59 m", "59.99 s"); }).Esc();
  Play("ANNA", true, true);
  // Only the loaded value is limited. The running time may pass the largest shown one and is saved
  // in full, while the panel stays at its maximum.
  EXPECT_EQ(ValueOf(ReadSavedGame("WELT")).time, kLargestShownTime + 250);

  saved.time = -500;
  EXPECT_TRUE(WriteSavedGame("WELT", saved));
  h_.Advance(250).Right().Enter().Enter();
  Play("ANNA", true, true);
  // -500 is taken as 0, so the win after 250 counts 250 and not -250, which would get no place.
  EXPECT_EQ(ValueOf(ReadAreaHighscores(1))[0], (HighscoreEntry{"ANNA", 250}));
}

TEST_F(PlayGameTest, AWorldWithoutAreasEndsAtOnce) {
  Register();
  h_.Check([&] { EXPECT_TRUE(h_.Shows("Sie haben alle Areas gemeistert!")); }).Enter();
  Play("ANNA", false, true);
  // No saved game to continue, and yet the world has an entry: an emptied saved game is not the
  // same as one that was never written.
  EXPECT_FALSE(ValueOf(HasSavedGame("WELT")));
  EXPECT_EQ(ValueOf(FindWorldEntry("WELT")), 0);  // the empty saved game was written
}

// Without a start cell there is no place for the player, so a message comes instead of the game.
// It ignores "x" and closes on Enter.
TEST_F(PlayGameTest, AnAreaWithoutStartIsRefused) {
  AddArea(Corridor("#.BT#"));
  h_.Check([&] { EXPECT_TRUE(h_.Shows("Die Area ist ung"_cp)); }).Keys("x").Enter();
  Play("Gast", false, false);
}

TEST_F(PlayGameTest, ArrowsTowardsTheEdgeDoNothing) {
  AreaGrid grid;
  grid.cells.fill(31);
  // The start is in the corner, with no wall around it, so a step up or left would leave the grid.
  // The letters try the same two directions with the carry keys.
  grid.At(1, 1) = 11;
  // The box stands beside its target, not on it, so the area is not won from the beginning.
  grid.At(30, 25) = 21;
  grid.At(29, 25) = 34;
  AddArea(grid);
  h_.Up().Left().Keys("wa").Check([&] { ExpectPlayer(1, 1, 1); }).Esc();
  Play("Gast", false, false);
}

}  // namespace
}  // namespace morvane
