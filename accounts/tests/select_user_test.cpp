/*
 * Runs the two opening screens of a session with scripted keys, from the selection lists through
 * the form for a new entry to the opened files. Failed attempts are followed by further keys in
 * the same script, which shows that the selection comes back instead of ending. Other tests stop
 * at the first picture, to check when the scroll marks appear.
 */
#include "accounts/select_user.h"

#include "accounts_fixture.h"
#include "storage/name_lists.h"

namespace morvane {
namespace {

using SelectUserTest = AccountsTest;

TEST_F(SelectUserTest, WithoutUsersTabDoesNothingAndEnterTakesTheGuest) {
  // With no user listed, Tab cannot move to the lower box: the upper frame stays bright (15), and
  // Enter takes its first line.
  h.Tab().Check([&] { EXPECT_EQ(h.Cell(1, 4).fg, 15) << h.Dump(); }).Enter();
  NameString user = "X";
  RunToEnd([&] { SelectUser(user); });
  EXPECT_EQ(user, "Gast");
  EXPECT_FALSE(UserFilesOpen());
}

TEST_F(SelectUserTest, AWrongPasswordBringsTheScreenBackWithTheGuestHighlighted) {
  MakeUser("ANNA", "pw");
  // The password is "pw", and "PW" is refused: capitals count.
  h.Down()  // "neuen Benutzer erstellen"
      .Tab()
      .Enter()
      .Check([&] { EXPECT_TRUE(h.Shows("Passwort:")); })
      .Keys("PW")
      .Enter();
  Message("Das eingegebene Passwort ist ungültig.")
      .Check([&] {
        // The screen starts afresh after a refusal, so the guest is highlighted although Down had
        // moved to the line below.
        EXPECT_EQ(h.Cell(3, 5).fg, 9) << h.Dump();  // "Gast"
        EXPECT_EQ(h.Cell(3, 6).fg, 7);
        EXPECT_EQ(h.Cell(1, 4).fg, 15);  // upper box active
        EXPECT_EQ(h.Cell(1, 9).fg, 8);
        EXPECT_EQ(h.Row(10, 3, 6), "ANNA");
      })
      .Tab()
      .Enter()
      .Keys("pw")
      .Enter();
  NameString user;
  RunToEnd([&] { SelectUser(user); });
  EXPECT_EQ(user, "ANNA");
  EXPECT_TRUE(UserFilesOpen());
  EXPECT_EQ(CurrentUserFileName(), "ANNA");
}

TEST_F(SelectUserTest, CreatingAUserRefusesATakenNameAndMakesTheFiles) {
  MakeUser("ANNA", "pw");
  h.Down().Enter().Esc();  // the form, left at once: the selection screen again
  // Down is needed again, because the selection is back on the guest.
  h.Down().Enter().Keys("anna").Enter();
  Message("Der eingegebene Benutzer-Name");
  // The form keeps ANNA after the refusal. Backspace leaves ANN, and "b" makes it ANNB, which is
  // free.
  h.Backspace().Keys("b").Down().Keys("geheim").Down().Keys("geheim").Enter();
  NameString user;
  RunToEnd([&] { SelectUser(user); });
  EXPECT_EQ(user, "ANNB");
  EXPECT_TRUE(UserFilesOpen());
  EXPECT_EQ(SizeOf("user/ANNB.usr"), 11);
  EXPECT_EQ(SizeOf("user/ANNB.utc"), 0);
  EXPECT_EQ(SizeOf("user/ANNB.uin"), 0);
}

TEST_F(SelectUserTest, ElevenUsersFitTwelveGetTheMarks) {
  // Rows 10 to 20 hold eleven names, so the twelfth is the first that needs the marks.
  for (int count : {11, 12}) {
    // Removes the users of the round before, so that the list has exactly the wanted number.
    std::filesystem::remove_all("user");
    std::filesystem::create_directory("user");
    for (int i = 0; i < count; ++i) MakeUser("U" + std::to_string(10 + i), "");
    Headless screen;
    screen.Check([&] {
      const bool marks = count > 11;
      EXPECT_EQ(screen.Cell(38, 10).glyph, marks ? 0x1E : ' ') << count;
      EXPECT_EQ(screen.Cell(38, 20).glyph, marks ? 0x1F : ' ') << count;
      if (marks) {
        EXPECT_EQ(screen.Cell(38, 10).fg, 8);
        EXPECT_EQ(screen.Cell(38, 20).fg, 15);
      }
      EXPECT_NE(screen.Row(20, 3, 5), "   ");  // the eleventh name
    });
    NameString user;
    // No key follows the check, so the run ends when the screen asks for one.
    EXPECT_EQ(RunHeadless([&] { SelectUser(user); }).end, RunEnd::ScriptExhausted);
  }
}

TEST_F(SelectUserTest, SelectWorldOpensAListedWorldWithoutItsPassword) {
  MakeWorld("ALT", "geheim");
  MakeWorld("BETA", "x");
  NameList worlds;
  ListWorlds(worlds);
  // The test does not rely on the order of the list; it looks where BETA stands and presses Down
  // only if it comes second.
  const bool betaSecond = worlds.names[1] == "BETA";
  h.Up().Down().Tab();  // nothing to move in the world screen's upper box
  if (betaSecond) h.Down();
  h.Enter();
  NameString world;
  RunToEnd([&] { SelectWorld(world); });
  EXPECT_EQ(world, "BETA");
  EXPECT_TRUE(WorldIsOpen());
  // "x" belongs to BETA and "geheim" to ALT, so this shows which world is really open.
  EXPECT_TRUE(ValueOf(CheckWorldPassword("x")));
}

TEST_F(SelectUserTest, SelectWorldCreatesANewWorldAndRefusesATakenName) {
  MakeWorld("ALT", "");
  h.Enter().Keys("alt").Enter();
  Message("Der eingegebene Welt-Name");
  // ALT is still in the name field, so typing "2" turns it into ALT2.
  h.Keys("2").Down().Keys("pw").Down().Keys("pw").Enter();
  NameString world;
  RunToEnd([&] { SelectWorld(world); });
  EXPECT_EQ(world, "ALT2");
  EXPECT_TRUE(WorldIsOpen());
  EXPECT_EQ(SizeOf("welt/ALT2.wlt"), 11);
  EXPECT_TRUE(ValueOf(CheckWorldPassword("pw")));
}

TEST_F(SelectUserTest, ThirteenWorldsGetTheMarks) {
  // Rows 9 to 20 hold twelve worlds, one fewer than are made here.
  for (int i = 0; i < 13; ++i) MakeWorld("W" + std::to_string(10 + i), "");
  h.Check([&] {
    EXPECT_EQ(h.Cell(38, 9).glyph, 0x1E);
    EXPECT_EQ(h.Cell(38, 9).fg, 8);
    EXPECT_EQ(h.Cell(38, 20).glyph, 0x1F);
    EXPECT_EQ(h.Cell(38, 20).fg, 15);
  });
  NameString world;
  EXPECT_EQ(RunHeadless([&] { SelectWorld(world); }).end, RunEnd::ScriptExhausted);
}

}  // namespace
}  // namespace morvane
