/*
 * Drives the rename and password screens with scripted keys and then looks at the caller's name,
 * the files on disk and the passwords that storage accepts. Refusals are tested at each stage: by
 * the list of names, by the password and by storage itself. A script must be used up exactly, so a
 * question too many or too few also fails a test.
 */
#include "accounts/rename_screens.h"

#include "accounts_fixture.h"

namespace morvane {
namespace {

// Each test starts with ANNA logged in and the world ALT open, because the screens act on the open
// files. BERTA exists only as a second name that is taken.
class RenameScreensTest : public AccountsTest {
 protected:
  void SetUp() override {
    MakeUser("ANNA", "pw");
    MakeUser("BERTA", "");
    ASSERT_TRUE(OpenUserFiles("ANNA", false, "pw"));
    ASSERT_TRUE(CreateWorld("ALT", "wpw"));
  }
};

TEST_F(RenameScreensTest, ScreenLayoutAndKeysThatChangeNothing) {
  h.Check([&] {
     EXPECT_EQ(h.Row(1, 4, 22), "Benutzer umbenennen");
     EXPECT_EQ(h.Cell(4, 1).fg, 10);
     EXPECT_EQ(h.Row(4, 1, 11), "neuer Name:");
     EXPECT_EQ(h.Cell(1, 4).fg, 9);
     EXPECT_EQ(h.Row(22, 1, 31), "erlaubte Zeichen: [A-Z/0-9/_/~]");
     EXPECT_EQ(h.Row(23), std::string(40, ' '));
     EXPECT_EQ(h.Row(24, 1, 15), Cp437("[Esc]:   zurück"));
     EXPECT_EQ(h.Row(25, 1, 19), Cp437("[Enter]: Bestätigen"));
     // The name field is eight cells wide, from column 13 to 20; column 21 is background again.
     EXPECT_EQ(h.Cell(13, 4).bg, 7);
     EXPECT_EQ(h.Cell(20, 4).bg, 7);
     EXPECT_EQ(h.Cell(21, 4).bg, 0);
     EXPECT_EQ(h.CursorColumn(), 13);
     EXPECT_TRUE(h.CursorVisible());
   })
      .Enter()  // empty: nothing
      .Keys("ab")
      .Left()
      .Up()
      .F(1)
      .Keys("-.")
      .Check([&] {
        // Left, Up and F1 have no effect and "-" and "." are refused, so only "ab" arrives, in
        // capitals. The cursor stands at 13 + 2 = 15.
        EXPECT_EQ(h.Row(4, 13, 20), "AB      ");
        EXPECT_EQ(h.CursorColumn(), 15);
      })
      .Esc();
  NameString name = "ANNA";
  RunToEnd([&] { RenameScreen(NameKind::User, name); });
  EXPECT_EQ(name, "ANNA");
  EXPECT_FALSE(h.CursorVisible());
}

TEST_F(RenameScreensTest, ATakenNameIsRefusedTheCurrentOneIncluded) {
  // Typed in small letters, both still match the listed names. The user's own name is in that list
  // as well.
  for (const char* typed : {"anna", "berta"}) {
    Headless screen;
    screen.Keys(typed).Enter();
    screen
        .Check(
            [&] { EXPECT_NE(screen.Dump().find("Der eingegebene Benutzer-Name"), std::string::npos) << screen.Dump(); })
        .Enter();
    NameString name = "ANNA";
    EXPECT_EQ(RunHeadless([&] { RenameScreen(NameKind::User, name); }).end, RunEnd::Returned) << typed;
    EXPECT_TRUE(screen.Exhausted()) << typed;  // no password was asked
    EXPECT_EQ(name, "ANNA");
    EXPECT_EQ(SizeOf("user/ANNA.usr"), 11);
  }
}

TEST_F(RenameScreensTest, AWrongPasswordKeepsTheNameAndTheFiles) {
  // CARLA is free, so the password is asked for and the refusal comes from storage.
  h.Keys("carla").Enter().Keys("falsch").Enter();
  Message("Das eingegebene Passwort ist ungültig.");
  NameString name = "ANNA";
  RunToEnd([&] { RenameScreen(NameKind::User, name); });
  EXPECT_EQ(name, "ANNA");
  EXPECT_EQ(SizeOf("user/ANNA.usr"), 11);
  // A size of -1 stands for a file that does not exist.
  EXPECT_EQ(SizeOf("user/CARLA.usr"), -1);
  EXPECT_EQ(CurrentUserFileName(), "ANNA");
}

TEST_F(RenameScreensTest, TheRightPasswordRenamesUserAndWorld) {
  h.Keys("carla").Enter().Keys("pw").Enter();
  // These keys are for the second screen, which renames the world and wants the world's password.
  h.Keys("neu").Enter().Keys("wpw").Enter();
  NameString user = "ANNA", world = "ALT";
  RunToEnd([&] {
    RenameScreen(NameKind::User, user);
    RenameScreen(NameKind::World, world);
  });
  EXPECT_EQ(user, "CARLA");
  EXPECT_EQ(world, "NEU");
  EXPECT_EQ(SizeOf("user/CARLA.usr"), 11);
  EXPECT_EQ(SizeOf("user/ANNA.usr"), -1);
  EXPECT_EQ(SizeOf("welt/NEU.wlt"), 11);
  EXPECT_EQ(SizeOf("welt/ALT.wlt"), -1);
  EXPECT_TRUE(UserFilesOpen());
  EXPECT_TRUE(WorldIsOpen());
}

// A name counts as taken when any of its files exists, listed or not: nothing is renamed.
TEST_F(RenameScreensTest, ATargetFileThatExistsMakesTheNameTaken) {
  WriteBytes("welt/NEU.whs", {7});  // not listed: only .wlt files name worlds
  // NEU is missing from the list, so the screen goes on to ask for the password; the refusal comes
  // only from RenameWorld.
  h.Keys("neu").Enter().Keys("wpw").Enter();
  Message("Der eingegebene Welt-Name");
  NameString world = "ALT";
  RunResult end = RunHeadless([&] { RenameScreen(NameKind::World, world); });
  EXPECT_EQ(end.end, RunEnd::Returned);
  EXPECT_EQ(world, "ALT");
  // The file that was in the way keeps its content, and both files of ALT stay where they are.
  EXPECT_EQ(ReadBytes("welt/NEU.whs"), std::vector<std::uint8_t>{7});
  EXPECT_EQ(SizeOf("welt/NEU.wlt"), -1);
  EXPECT_EQ(SizeOf("welt/ALT.wlt"), 11);
  EXPECT_EQ(SizeOf("welt/ALT.whs"), 0);
}

TEST_F(RenameScreensTest, DifferingPasswordsComeBackWithBothFieldsKept) {
  h.Check([&] {
     EXPECT_EQ(h.Row(1, 4, 27), Cp437("Benutzer-Passwort ändern"));
     EXPECT_EQ(h.Row(4, 1, 15), "neues Passwort:");
     EXPECT_EQ(h.Cell(1, 4).fg, 9);
     EXPECT_EQ(h.Row(6, 1, 27), "neues Passwort wiederholen:");
     EXPECT_EQ(h.Cell(1, 6).fg, 7);
     EXPECT_EQ(h.RowUtf8(23, 1, 31), "[↑], [↓]: Eingabezeile anwählen");
     EXPECT_EQ(h.CursorColumn(), 29);
     EXPECT_EQ(h.CursorRow(), 4);
   })
      .Keys("neu")
      .Down()
      .Keys("nue")
      .Enter();
  // The second field is still active with "nue" in it, so the cursor stands at 29 + 3 = 32. Two
  // Backspaces leave "n", and "eu" then makes it "neu", the same as the first field.
  Message("Die beiden eingegebene Passwörter")
      .Check([&] {
        for (int row = 10; row <= 16; ++row) EXPECT_EQ(h.Row(row), std::string(40, ' ')) << row << "\n" << h.Dump();
        EXPECT_EQ(h.Row(4, 29, 39), "***        ");
        EXPECT_EQ(h.Row(6, 29, 39), "***        ");
        EXPECT_EQ(h.Cell(1, 6).fg, 9);
        EXPECT_EQ(h.CursorColumn(), 32);
        EXPECT_EQ(h.CursorRow(), 6);
        EXPECT_TRUE(h.CursorVisible());
      })
      .Backspace()
      .Backspace()
      .Keys("eu")
      .Check([&] { EXPECT_EQ(h.Cell(31, 6).fg, 6); })  // typed in the field colours
      .Enter()
      .Keys("pw")
      .Enter();
  RunToEnd([&] { PasswordChangeScreen(NameKind::User); });
  EXPECT_EQ(ReadBytes("user/ANNA.usr")[0], 3);
  EXPECT_TRUE(CloseUserFiles());
  // Opening the files again with the new password proves that the change reached the disk.
  EXPECT_TRUE(OpenUserFiles("ANNA", false, "neu"));
}

TEST_F(RenameScreensTest, AnEmptyNewWorldPasswordNeedsTheCurrentOne) {
  // The first run sets an empty password, which is accepted because "wpw" is the current one. From
  // then on the current password is empty, so "x" is refused in the second run.
  h.Enter().Keys("wpw").Enter();  // both empty
  h.Enter().Keys("x").Enter();    // both empty again, a wrong current password
  Message("Das eingegebene Passwort ist ungültig.");
  h.Esc();
  // One call for each part of the script; the third is left with Esc.
  RunToEnd([&] {
    PasswordChangeScreen(NameKind::World);
    PasswordChangeScreen(NameKind::World);
    PasswordChangeScreen(NameKind::World);
  });
  // Neither the refused run nor the abandoned one changed the password set by the first.
  EXPECT_TRUE(ValueOf(CheckWorldPassword("")));
}

}  // namespace
}  // namespace morvane
