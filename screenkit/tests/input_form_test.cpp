/*
 * Plays scripted keys into the name and password form on a headless screen and checks both the
 * display and the returned result. Each script is queued on the Headless first and runs only
 * inside RunForm, so a Check callback sees the screen as it stands between the keys around it.
 * Expectations after RunForm see the finished form.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/cp437.h"
#include "platform/console.h"
#include "screenkit/name_password_form.h"
#include "testing/headless.h"

namespace morvane {
namespace {

NewNameAndPassword RunForm(Headless& h, NameKind kind, NameList& taken) {
  NewNameAndPassword result;
  // A form that does not come back by itself fails here with a dump of the screen, and the default
  // result is returned.
  EXPECT_EQ(RunHeadless([&] { result = NameAndPasswordForm(kind, taken); }).end, RunEnd::Returned) << h.Dump();
  return result;
}

TEST(InputForm, TypesNameAndTwoPasswordsAndMovesBetweenFields) {
  Headless h;
  NameList taken;
  // ANNA is taken but ANNA1 is not: names are compared whole.
  AppendName(taken, "ANNA");
  h.Check([&] {
     EXPECT_EQ(h.RowUtf8(1, 1, 21), "   Benutzer erstellen");
     EXPECT_EQ(h.Cell(4, 1).fg, 10);
     EXPECT_EQ(h.Row(4, 1, 13), "Benutzername:");
     EXPECT_EQ(h.Cell(1, 4).fg, 9);
     EXPECT_EQ(h.Row(6, 1, 9), "Passwort:");
     EXPECT_EQ(h.Cell(1, 6).fg, 7);
     EXPECT_EQ(h.Row(8, 1, 21), "Passwort wiederholen:");
     EXPECT_EQ(h.Cell(1, 8).fg, 7);
     EXPECT_EQ(h.RowUtf8(23, 1, 31), "[↑], [↓]: Eingabezeile anwählen");
     EXPECT_EQ(h.RowUtf8(24, 1, 20), "[Enter]:  Bestätigen");
     EXPECT_EQ(h.RowUtf8(25, 1, 16), "[Esc]:    zurück");
     EXPECT_EQ(h.Cell(23, 4).bg, 7);
     // The name field has 8 cells, columns 23 to 30, and the password fields 10, columns 23 to 32.
     EXPECT_EQ(h.Cell(30, 4).bg, 7);
     EXPECT_EQ(h.Cell(31, 4).bg, 0);
     EXPECT_EQ(h.Cell(32, 6).bg, 7);
     EXPECT_EQ(h.Cell(33, 8).bg, 0);
     EXPECT_TRUE(h.CursorVisible());
     EXPECT_EQ(h.CursorColumn(), 23);
     EXPECT_EQ(h.CursorRow(), 4);
   })
      .Up()  // nothing above the name
      .Keys("anna1")
      .Down()
      .Check([&] {
        EXPECT_EQ(h.Cell(1, 4).fg, 7);
        EXPECT_EQ(h.Cell(1, 6).fg, 9);
        EXPECT_EQ(h.CursorColumn(), 23);
        EXPECT_EQ(h.CursorRow(), 6);
      })
      .Keys("p w")
      .Down()
      .Down()  // nothing below the repetition
      .Keys("p w")
      .Up()
      .Check([&] { EXPECT_EQ(h.CursorColumn(), 26); })
      .Down()
      .Check([&] {
        // Letters typed small are stored as capitals, and a space in a password shows as an
        // asterisk too.
        EXPECT_EQ(h.Row(4, 23, 30), "ANNA1   ");
        EXPECT_EQ(h.Row(6, 23, 32), "***       ");
        EXPECT_EQ(h.Row(8, 23, 32), "***       ");
        EXPECT_EQ(h.Cell(23, 8).fg, 6);
      })
      .Enter();
  NewNameAndPassword r = RunForm(h, NameKind::User, taken);
  EXPECT_TRUE(r.done);
  EXPECT_EQ(r.name, "ANNA1");
  EXPECT_EQ(r.password, "p w");
  EXPECT_FALSE(h.CursorVisible());
}

// A paste is typed into the active field through its filter; it moves to no other field.
TEST(InputForm, PastedCharactersGoThroughTheFieldsFilter) {
  Headless h;
  NameList taken;
  // The name filter drops the hyphen, the space and 0x84, while the password filter keeps both the
  // space and 0x84.
  h.Paste("ab-c d\x84").Down().Paste("x\x84 y").Down().Paste("x\x84 y").Enter();
  NewNameAndPassword r = RunForm(h, NameKind::User, taken);
  EXPECT_TRUE(r.done);
  EXPECT_EQ(r.name, "ABCD");
  EXPECT_EQ(r.password, "x\x84 y");
}

TEST(InputForm, EscCancelsWithoutAMessage) {
  Headless h;
  NameList taken;
  // Esc is the last key, so a message waiting for another one would keep the form from returning.
  h.Keys("welt").Esc();
  NewNameAndPassword r = RunForm(h, NameKind::World, taken);
  EXPECT_FALSE(r.done);
  EXPECT_FALSE(h.CursorVisible());
  EXPECT_EQ(h.Row(1, 1, 17), "   Welt erstellen");
  EXPECT_EQ(h.Row(4, 1, 9), "Weltname:");
  EXPECT_TRUE(h.Exhausted());
}

TEST(InputForm, TakenNameAndDifferingPasswordsGiveTwoMessagesThenTheFormKeepsTheName) {
  Headless h;
  NameList taken;
  // Stored in capitals, as typed letters will be, and long enough to fill all 8 cells.
  AppendName(taken, "ABCDEFGH");
  h.Keys("abcdefgh")
      .Down()
      .Keys("one")
      .Down()
      .Keys("two")
      .Enter()
      .Check([&] {
        // The name is reported first; each Enter closes one message.
        EXPECT_EQ(h.Row(11, 2, 30), Cp437("Der eingegebene Benutzer-Name")) << h.Dump();
        EXPECT_FALSE(h.CursorVisible());
      })
      .Enter()
      .Check([&] { EXPECT_EQ(h.Row(11, 2, 34), Cp437("Die beiden eingegebene Passwörter")) << h.Dump(); })
      .Enter()
      .Check([&] {
        EXPECT_EQ(h.Row(4, 23, 30), "ABCDEFGH");
        EXPECT_EQ(h.Row(6, 23, 32), std::string(10, ' '));
        EXPECT_EQ(h.Row(8, 23, 32), std::string(10, ' '));
        // Row 11 is blank again because the next round redraws the whole screen.
        EXPECT_EQ(h.Row(11, 1, 40), std::string(40, ' '));
        EXPECT_EQ(h.Cell(1, 4).fg, 9);
        EXPECT_EQ(h.CursorColumn(), 30);  // a full name: the cursor on its eighth cell
        EXPECT_EQ(h.CursorRow(), 4);
        EXPECT_TRUE(h.CursorVisible());
      })
      .Backspace()
      .Keys("x")
      .Down()
      .Keys("same")
      .Down()
      .Keys("same")
      .Enter();
  NewNameAndPassword r = RunForm(h, NameKind::User, taken);
  EXPECT_TRUE(r.done);
  // Backspace took the H away and x filled its cell, so the name is no longer taken.
  EXPECT_EQ(r.name, "ABCDEFGX");
  EXPECT_EQ(r.password, "same");
}

TEST(InputForm, EmptyNameIsRefusedAndEmptyPasswordsAreAllowed) {
  Headless h;
  NameList taken;
  // Two empty passwords are equal, so only the name is refused and a single Enter closes the one
  // message.
  h.Enter()
      .Check([&] { EXPECT_EQ(h.Row(11, 2, 35), Cp437("Der eingegebene Name ist ungültig.")) << h.Dump(); })
      .Enter()
      .Keys("w")
      .Enter();
  NewNameAndPassword r = RunForm(h, NameKind::World, taken);
  EXPECT_TRUE(r.done);
  EXPECT_EQ(r.name, "W");
  EXPECT_EQ(r.password, "");
}

}  // namespace
}  // namespace morvane
