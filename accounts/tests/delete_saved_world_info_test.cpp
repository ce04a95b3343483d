/*
 * Plays scripted keys against the deletion screen and compares the drawn cells, the worlds still
 * listed and the bytes of the user file. Each test first gives ANNA her saved games, then queues
 * keys and checks, and runs the screen last, because the script has to be complete before the
 * screen reads from it.
 */
#include "accounts/rename_screens.h"
#include "accounts_fixture.h"
#include "storage/name_lists.h"

namespace morvane {
namespace {

// The helper leaves ANNA's files and the world SPIEL open, since the screen works on the user who
// is logged in.
class DeleteSavedWorldInfoTest : public AccountsTest {
 protected:
  // ANNA (password "pw") with a saved game in each of the given worlds, which need not exist.
  void UserWithSavedWorlds(const std::vector<std::string>& worlds) {
    MakeUser("ANNA", "pw");
    ASSERT_TRUE(OpenUserFiles("ANNA", false, "pw"));
    ASSERT_TRUE(CreateWorld("SPIEL", ""));
    // The saved state below names area 1, so the open world gets that area first.
    EXPECT_TRUE(WriteArea(1, NewAreaGrid()));
    SavedState state;
    state.areaNumber = 1;
    for (const std::string& world : worlds) ASSERT_TRUE(WriteSavedGame(world, state));
  }
  std::vector<NameString> SavedWorlds() {
    NameList list;
    EXPECT_TRUE(ListUserWorlds(list));
    return list.names;
  }
};

TEST_F(DeleteSavedWorldInfoTest, LayoutAndEscLeavesWithoutADialog) {
  UserWithSavedWorlds({"AAA", "BBB"});
  const auto before = ReadBytes("user/ANNA.usr");
  h.Check([&] {
     EXPECT_EQ(h.RowUtf8(1, 1, 33), "   gespeicherte Welt-Info löschen");
     EXPECT_EQ(h.Cell(4, 1).fg, 10);
     EXPECT_EQ(h.Row(2), std::string(40, ' '));
     EXPECT_EQ(h.RowUtf8(3, 1, 35), "Welt auswählen, dessen gespeicherte");
     EXPECT_EQ(h.RowUtf8(4, 1, 29), "Daten gelöscht werden sollen:");
     EXPECT_EQ(h.Cell(1, 3).fg, 3);
     EXPECT_EQ(h.RowUtf8(5), "┌──────────────────────────────────────┐");
     EXPECT_EQ(h.RowUtf8(21), "└──────────────────────────────────────┘");
     EXPECT_EQ(h.Cell(40, 20).fg, 15);
     EXPECT_EQ(h.RowUtf8(23, 1, 23), "[↑], [↓]: Welt anwählen");
     EXPECT_EQ(h.RowUtf8(24, 1, 19), "[Enter]:  auswählen");
     EXPECT_EQ(h.RowUtf8(25, 1, 16), "[Esc]:    zurück");
     EXPECT_EQ(h.Row(6, 3, 5), "AAA");
     // Colour 9 marks the highlighted name and 7 the others; the list starts on its first entry.
     EXPECT_EQ(h.Cell(3, 6).fg, 9);
     EXPECT_EQ(h.Row(7, 3, 5), "BBB");
     EXPECT_EQ(h.Cell(3, 7).fg, 7);
     // Two names fit into the list, so there is no scroll mark.
     EXPECT_EQ(h.Cell(38, 6).glyph, ' ');
   })
      .Up()
      .Down()
      .Down()  // on the last name: nothing
      .Check([&] { EXPECT_EQ(h.Cell(3, 7).fg, 9); })
      .Esc();
  RunToEnd([] { DeleteSavedWorldInfo(); });
  EXPECT_EQ(Screen().winTop, 1);
  EXPECT_EQ(Screen().winBottom, 25);
  EXPECT_EQ(ReadBytes("user/ANNA.usr"), before);
  EXPECT_EQ(SavedWorlds().size(), 2u);
}

TEST_F(DeleteSavedWorldInfoTest, WithNoSavedWorldEnterDoesNothingAndEscLeaves) {
  UserWithSavedWorlds({});
  // Enter is ignored twice on the empty list; had it been taken, the J/N question would cover the
  // screen and swallow the Esc.
  h.Enter().Down().Enter().Check([&] { EXPECT_EQ(h.Row(6), Cp437("│                                      │")); }).Esc();
  RunToEnd([] { DeleteSavedWorldInfo(); });
}

TEST_F(DeleteSavedWorldInfoTest, SixteenWorldsScrollWithTheMarks) {
  std::vector<std::string> worlds;
  for (int i = 0; i < 16; ++i) worlds.push_back("W" + std::to_string(10 + i));
  UserWithSavedWorlds(worlds);
  h.Check([&] {
    // Sixteen names are one more than the 15 rows, so both marks appear. The upper one is dim (8)
    // with nothing above, the lower one bright (15).
    EXPECT_EQ(h.Cell(38, 6).glyph, 0x1E);
    EXPECT_EQ(h.Cell(38, 6).fg, 8);
    EXPECT_EQ(h.Cell(38, 20).glyph, 0x1F);
    EXPECT_EQ(h.Cell(38, 20).fg, 15);
  });
  // Fifteen steps lead from W10 to W25. Rows 6 to 20 then hold W11 to W25, and the two marks swap
  // colours.
  for (int i = 0; i < 15; ++i) h.Down();
  h.Check([&] {
    EXPECT_EQ(h.Row(6, 3, 5), "W11");
    EXPECT_EQ(h.Row(20, 3, 5), "W25");
    EXPECT_EQ(h.Cell(3, 20).fg, 9);
    EXPECT_EQ(h.Cell(38, 6).fg, 15);
    EXPECT_EQ(h.Cell(38, 20).fg, 8);
    for (int row = 7; row <= 19; ++row) EXPECT_EQ(h.Cell(38, row).glyph, ' ') << row;
  });
  h.Esc();
  RunToEnd([] { DeleteSavedWorldInfo(); });
}

TEST_F(DeleteSavedWorldInfoTest, TheAnswerCountsOnlyAfterEnterAndNDeletesNothing) {
  UserWithSavedWorlds({"AAA", "BBB"});
  h.Down()
      .Enter()
      .Check([&] {
        EXPECT_TRUE(h.Shows(Cp437("UNWIEDERRUFLICH zu LÖSCHEN."))) << h.Dump();
        EXPECT_EQ(h.CursorRow(), 15);
        EXPECT_EQ(h.CursorColumn(), 16);
        EXPECT_TRUE(h.CursorVisible());
      })
      .Enter()  // no answer yet
      .Esc()
      .Keys("j")
      .Check([&] {
        // The Enter and Esc before this were ignored. The answer is shown as a capital and the
        // cursor stays on it, so the next key replaces J with N.
        EXPECT_EQ(h.Cell(16, 15).glyph, 'J');
        EXPECT_EQ(h.CursorColumn(), 16);
      })
      .Keys("n")
      .Check([&] { EXPECT_EQ(h.Cell(16, 15).glyph, 'N'); })
      .Enter();
  RunToEnd([] { DeleteSavedWorldInfo(); });
  EXPECT_FALSE(h.CursorVisible());
  EXPECT_EQ(SavedWorlds().size(), 2u);
}

TEST_F(DeleteSavedWorldInfoTest, JAndThePasswordRemoveTheChosenWorld) {
  UserWithSavedWorlds({"AAA", "BBB", "CCC"});
  // The first run ends at the wrong password. The second starts on AAA again, so it needs its own
  // Down to reach BBB.
  h.Down().Enter().Keys("J").Enter().Keys("falsch").Enter();
  Message("Das eingegebene Passwort ist ungültig.");
  h.Down().Enter().Keys("J").Enter().Keys("pw").Enter();
  RunToEnd([] {
    DeleteSavedWorldInfo();
    DeleteSavedWorldInfo();
  });
  EXPECT_EQ(SavedWorlds(), (std::vector<NameString>{"AAA", "CCC"}));
  // Two of the three saved worlds remain, at 781 bytes each after the first 11 bytes: 11 + 1562 =
  // 1573.
  EXPECT_EQ(SizeOf("user/ANNA.usr"), 11 + 2 * 781);
}

}  // namespace
}  // namespace morvane
