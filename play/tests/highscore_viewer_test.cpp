/*
 * Drives the highscore viewer with scripted keys and compares what the headless screen shows. Each
 * test writes its areas and lists to disk, queues keys and checks on h_, and only then calls View,
 * which runs the viewer over that script. The checks therefore run in the middle of the viewer, at
 * their place between the keys.
 */
#include <gtest/gtest.h>

#include "play/highscore_viewer.h"
#include "play_fixture.h"
#include "storage/highscores.h"

namespace morvane {
namespace {

class ViewerTest : public PlayTest {
 protected:
  void AddAreas(int n) {
    for (int i = 0; i < n; ++i) AddArea(Corridor("#SBT#"));
  }
  // Has to come after the script is queued. An unused key or a cursor left visible fails the test,
  // so each script must end with the key that closes the viewer.
  void View(bool showUser) {
    const RunResult r = RunHeadless([&] { HighscoreViewer("WELT", showUser); });
    EXPECT_EQ(r.end, RunEnd::Returned) << h_.Dump();
    EXPECT_TRUE(h_.Exhausted());
    EXPECT_FALSE(h_.CursorVisible());
  }
  // The input field is the four columns from 18 on, and the cursor stands right behind the last
  // digit: column 18 when empty, 19 after "1", 20 after "12".
  void ExpectField(const char* text, int cursorColumn) {
    EXPECT_EQ(h_.Row(25, 18, 21), text) << h_.Dump();
    EXPECT_EQ(h_.CursorColumn(), cursorColumn);
    EXPECT_EQ(h_.CursorRow(), 25);
  }
};

TEST_F(ViewerTest, ShowsTheListsOfTheFirstArea) {
  Register();
  AddAreas(2);
  AreaHighscores list{};
  list[0] = {"ABC", 705};
  list[1] = {"ABCDEFGH", 3723456};
  EXPECT_TRUE(WriteAreaHighscores(1, list));
  EXPECT_TRUE(WriteUserBestTimes("WELT", 1, {705, 0, 0, 0, 0}));
  h_.Check([&] {
      EXPECT_EQ(h_.Row(1, 1, 12), "   Highscore");
      EXPECT_EQ(h_.Cell(4, 1).fg, 10);
      EXPECT_EQ(h_.Row(4, 1, 18), "Globale Highscore:");
      EXPECT_EQ(h_.Row(5, 1, 31), "Platz     Name             Zeit");
      EXPECT_EQ(h_.Cell(1, 5).fg, 3);
      EXPECT_EQ(h_.Row(6, 1, 31), "    1      ABC  0h  0min  7.05s");
      EXPECT_EQ(h_.Row(7, 1, 31), "    2 ABCDEFGH 10h 20min 34.56s");
      EXPECT_EQ(h_.Row(15, 1, 31), "   10           0h  0min  0.00s");
      EXPECT_EQ(h_.Cell(1, 6).fg, 7);
      EXPECT_EQ(h_.Row(16), std::string(40, ' '));
      EXPECT_EQ(h_.Row(17, 1, 15), "User-Highscore:");
      EXPECT_EQ(h_.Row(18, 1, 22), "Platz             Zeit");
      EXPECT_EQ(h_.Row(19, 1, 22), "    1  0h  0min  7.05s");
      EXPECT_EQ(h_.Row(23, 1, 22), "    5  0h  0min  0.00s");
      EXPECT_EQ(h_.Row(25), "[←]        Area  1    / 2           [→] "_cp);
      // An arrow has colour 8 where there is no further area on its side and 15 where there is
      // one; on area 2 of 2 the colours are swapped.
      EXPECT_EQ(h_.Cell(1, 25).fg, 8);
      EXPECT_EQ(h_.Cell(37, 25).fg, 15);
      EXPECT_EQ(h_.Cell(18, 25), (ScreenCell{'1', 6, 7, false}));
      EXPECT_EQ(h_.Cell(21, 25).bg, 7);
      EXPECT_TRUE(h_.CursorVisible());
      ExpectField("1   ", 19);
    })
      .Right()
      .Check([&] {
        // Area 2 has no times written, so this also shows that the lists of area 1 are overwritten
        // in full.
        EXPECT_EQ(h_.Row(6, 1, 31), "    1           0h  0min  0.00s");
        EXPECT_EQ(h_.Row(19, 1, 22), "    1  0h  0min  0.00s");
        EXPECT_EQ(h_.Cell(1, 25).fg, 15);
        EXPECT_EQ(h_.Cell(37, 25).fg, 8);
        ExpectField("2   ", 19);
      })
      .Esc();
  View(true);
}

// With a single area both arrows are dim, and Left and Right stay on area 1 instead of wrapping
// round.
TEST_F(ViewerTest, TheGuestSeesOnlyTheTopTenList) {
  AddAreas(1);
  h_.Check([&] {
      for (int row = 16; row <= 24; ++row) EXPECT_EQ(h_.Row(row), std::string(40, ' ')) << row;
      EXPECT_EQ(h_.Cell(1, 25).fg, 8);
      EXPECT_EQ(h_.Cell(37, 25).fg, 8);
    })
      .Left()
      .Right()
      .Check([&] { ExpectField("1   ", 19); })
      .Esc();
  View(false);
}

// The field starts with the shown area, 1, so typing "2" appends to it and gives 12 rather than
// replacing it.
TEST_F(ViewerTest, TheInputFieldAppendsDigitsWithinTheAreaCount) {
  AddAreas(12);
  AreaHighscores list{};
  list[0] = {"ZWOELF", 100};
  EXPECT_TRUE(WriteAreaHighscores(12, list));
  h_.Keys("2")
      .Check([&] { ExpectField("12  ", 20); })
      .Keys("5")  // 125 is more than 12: ignored, not shown
      .Check([&] { ExpectField("12  ", 20); })
      .Enter()
      .Check([&] {
        EXPECT_EQ(h_.Row(6, 1, 31), "    1   ZWOELF  0h  0min  1.00s");
        EXPECT_EQ(h_.Cell(37, 25).fg, 8);
        ExpectField("12  ", 20);
      })
      .Backspace()
      .Check([&] { ExpectField("1   ", 19); })
      .Backspace()
      .Check([&] { ExpectField("    ", 18); })
      .Backspace()
      .Enter()  // nothing to show
      .Check([&] { ExpectField("    ", 18); })
      .Keys("5")
      .Check([&] { ExpectField("5   ", 19); })
      .Enter()
      .Check([&] {
        // Area 5 has no entries, so the name from area 12 must be gone from this row.
        EXPECT_EQ(h_.Row(6, 1, 31), "    1           0h  0min  0.00s");
        ExpectField("5   ", 19);
      })
      .Left()
      .Check([&] { ExpectField("4   ", 19); })
      .Esc();
  View(false);
}

// The field has to be emptied first: behind the 1 a "0" would make 10, which is a valid area of
// the 12.
TEST_F(ViewerTest, ALeadingZeroIsNotTyped) {
  AddAreas(12);
  AreaHighscores list{};
  list[0] = {"ZWOELF", 100};
  EXPECT_TRUE(WriteAreaHighscores(12, list));
  h_.Backspace()
      .Keys("0")
      .Check([&] { ExpectField("    ", 18); })
      .Keys("120")  // 120 is more than 12: the last zero is ignored
      .Check([&] { ExpectField("12  ", 20); })
      .Enter()
      .Check([&] { EXPECT_EQ(h_.Row(6, 1, 31), "    1   ZWOELF  0h  0min  1.00s"); })
      .Esc();
  View(false);
}

TEST_F(ViewerTest, AWorldWithoutAreasShowsTheMessage) {
  // Both keys must be used up before the viewer returns, so Esc alone does not close the message;
  // Enter does.
  h_.Check([&] { EXPECT_EQ(h_.Row(12, 2, 30), "Keine Areas in Welt vorhanden"); }).Esc().Enter();
  View(false);
}

}  // namespace
}  // namespace morvane
