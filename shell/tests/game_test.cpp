/*
 * Runs the whole game loop on a scripted, headless console and checks the main menu, its submenus
 * and the way out. Each test queues keys and checks first, then RunGameWith plays them against
 * RunGame, with a Recorder standing in for the other screens. The checks run when the game reaches
 * their place in the script, so they see the screen of that moment. Afterwards the recorder's log
 * shows which screens were called and in what order.
 */
#include "shell/game.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/cp437.h"
#include "platform/console.h"
#include "shell/main_menu.h"
#include "testing/headless.h"

namespace morvane {
namespace {

// Services that note every call in one log line and act like the real screens where the main
// loop depends on it.
struct Recorder {
  std::string log;
  NameString userToSelect = "ANNA";
  NameString worldToSelect = "HOEHLE";
  // While this is false, Enter on "Spielen" starts a new game at once and no play submenu appears.
  bool savedGame = false;
  PasswordString worldPassword = "GEHEIM";
  NameString renameTo = "NEU";
  bool worldInstalled = false;

  // The blank after each call is part of the log, so expected logs end with one too.
  void Note(const std::string& call) { log += call + " "; }
  static std::string Name(NameKind kind) { return kind == NameKind::User ? "user" : "world"; }

  // The lambdas hold a pointer to this recorder and read its fields when called. It must therefore
  // outlive the run, and a test may change a field halfway through the script to alter the next
  // answer.
  GameServices Services() {
    GameServices s;
    s.selectUser = [this](NameString& name) {
      Note("selectUser");
      name = userToSelect;
    };
    s.selectWorld = [this](NameString& name) {
      Note("selectWorld");
      name = worldToSelect;
    };
    s.closeWorld = [this] { Note("closeWorld"); };
    s.closeUserFiles = [this] { Note("closeUser"); };
    // Questions such as this one leave no entry in the log. It says yes only for the selected
    // world, so a wrong name passed by the menu would show as a missing submenu.
    s.hasSavedGame = [this](const NameString& world) { return savedGame && world == worldToSelect; };
    s.playGame = [this](const NameString& user, const NameString& world, bool continueSaved, bool saving) {
      Note("play(" + user + "," + world + "," + std::to_string(continueSaved) + "," + std::to_string(saving) + ")");
    };
    s.highscoreViewer = [this](const NameString& world, bool showUser) {
      Note("highscore(" + world + "," + std::to_string(showUser) + ")");
    };
    s.checkWorldPassword = [this](const PasswordString& pw) { return pw == worldPassword; };
    s.worldIsInstalled = [this] { return worldInstalled; };
    s.runAreaEditor = [this] { Note("editor"); };
    // Logs the old name before overwriting it through the reference, which is how the main loop
    // learns the new one.
    s.renameScreen = [this](NameKind kind, NameString& name) {
      Note("rename(" + Name(kind) + "," + name + ")");
      name = renameTo;
    };
    s.passwordChangeScreen = [this](NameKind kind) { Note("password(" + Name(kind) + ")"); };
    s.deleteSavedWorldInfo = [this] { Note("deleteInfo"); };
    return s;
  }
};

// Screen rows of the items: the menu window starts at row 4 and its first item is in window row 5,
// so 4 + 5 - 1 = 8, then every second row.
constexpr int kMainRows[] = {8, 10, 12, 14, 16};
constexpr int kSubRows[] = {8, 10, 12, 14};

// The main item drawn in LightBlue (1..5), or 0.
int MainHighlight(const Headless& h) {
  for (int i = 0; i < 5; ++i) {
    // Column 12 holds the first letter of a main item. Submenu texts start at column 6 and cover
    // column 12 as well, so the result counts only while the main menu is up.
    if (h.Cell(12, kMainRows[i]).fg == 9) return i + 1;
  }
  return 0;
}

// The submenu item drawn in LightBlue (1..4), or 0.
int SubHighlight(const Headless& h) {
  for (int i = 0; i < 4; ++i) {
    // The glyph is tested too because a blank cell also has a colour, and the play submenu leaves
    // the fourth row empty.
    if (h.Cell(6, kSubRows[i]).fg == 9 && h.Cell(6, kSubRows[i]).glyph != ' ') return i + 1;
  }
  return 0;
}

std::string Rtrim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Needs a Headless with its script already queued. The exit status is checked only if RunGame came
// back, since otherwise it is still -1; callers check `end` to catch a run that finished in
// another way.
RunResult RunGameWith(Recorder& recorder) {
  GameServices services = recorder.Services();
  int status = -1;
  RunResult result = RunHeadless([&] { status = RunGame(services); });
  if (result.end == RunEnd::Returned) {
    EXPECT_EQ(status, 0);
  }
  return result;
}

TEST(MainMenu, TitleNamesItemsAndColours) {
  Headless h;
  Recorder r;
  r.worldToSelect = "LANGENAME";  // cut to eight characters
  h.Check([&] {
    EXPECT_EQ(h.Row(1, 1, 10), "   Morvane");
    EXPECT_EQ(h.Cell(4, 1).fg, 10);
    // The version text fills columns 29 to 39, which leaves the last of the 40 columns blank.
    EXPECT_EQ(h.Row(24), "Benutzer: ANNA              v01.10.b.02 ");
    EXPECT_EQ(h.Row(25), "Welt:     LANGENAM          d2006-06-04 ");
    EXPECT_EQ(h.Cell(1, 24).fg, 3);
    EXPECT_EQ(h.Cell(29, 25).fg, 3);
    const char* items[] = {"Spielen", "Highscore", "Welt", "Benutzer", "Exit"};
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(Rtrim(h.Row(kMainRows[i], 12)), items[i]);
      EXPECT_EQ(h.Cell(12, kMainRows[i]).fg, i == 0 ? 9 : 7);
      EXPECT_EQ(Rtrim(h.Row(kMainRows[i] + 1)), "");
    }
    // Column 20 is sampled on every row, so this covers the black background both inside the menu
    // window and in the title and legend rows around it.
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(h.Cell(20, row).bg, 0);
    EXPECT_FALSE(h.CursorVisible());
  });
  h.Esc();
  EXPECT_EQ(RunGameWith(r).end, RunEnd::Returned);
  EXPECT_EQ(r.log, "selectUser selectWorld closeWorld closeUser ");
}

// The highlight goes 1 (Up does nothing), 2, then 5 after three more Downs, stays at 5, and Up
// brings it to 4. The second 4 shows that the stray keys did not move it.
TEST(MainMenu, UpAndDownStopAtTheEnds) {
  Headless h;
  Recorder r;
  std::vector<int> seen;
  auto note = [&] { seen.push_back(MainHighlight(h)); };
  h.Up().Check(note).Down().Check(note).Down().Down().Down().Check(note).Down().Check(note).Up().Check(note);
  h.Keys("x").Key(0).Key(77).Check(note).Down().Enter();  // other keys change nothing; Enter on "Exit"
  EXPECT_EQ(RunGameWith(r).end, RunEnd::Returned);
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 5, 5, 4, 4}));
  EXPECT_EQ(r.log, "selectUser selectWorld closeWorld closeUser ");
}

TEST(MainMenu, EscLeavesAtOnceFromEveryItem) {
  for (int item = 1; item <= 5; ++item) {
    SCOPED_TRACE(item);
    Headless h;
    Recorder r;
    r.userToSelect = "Gast";
    for (int i = 1; i < item; ++i) h.Down();
    h.Esc();
    EXPECT_EQ(RunGameWith(r).end, RunEnd::Returned);
    // Exhausted confirms that the game read the whole script, so it did not end before the Esc.
    EXPECT_TRUE(h.Exhausted());
    EXPECT_EQ(r.log, "selectUser selectWorld closeWorld ");
  }
}

// Keys from the main menu to one command, and the calls it makes.
TEST(MainMenu, EveryCommandReachesItsScreen) {
  struct Case {
    const char* name;
    NameString user;
    bool savedGame;
    std::vector<int> keys;  // 'd' Down, 'u' Up, 'e' Enter
    // Only the calls between the two opening selections and the closing ones, without the final
    // blank, which the comparison adds.
    std::string calls;
  } cases[] = {
      {"guest plays unsaved", "Gast", true, {'e'}, "play(Gast,HOEHLE,0,0)"},
      {"no saved game: new with saving", "ANNA", false, {'e'}, "play(ANNA,HOEHLE,0,1)"},
      {"continue saved", "ANNA", true, {'e', 'u', 'e'}, "play(ANNA,HOEHLE,1,1)"},
      {"new saved", "ANNA", true, {'e', 'd', 'e'}, "play(ANNA,HOEHLE,0,1)"},
      {"new unsaved", "ANNA", true, {'e', 'd', 'd', 'd', 'e'}, "play(ANNA,HOEHLE,0,0)"},
      {"highscore", "ANNA", false, {'d', 'e'}, "highscore(HOEHLE,1)"},
      {"guest highscore", "Gast", false, {'d', 'e'}, "highscore(HOEHLE,0)"},
      {"change world", "ANNA", false, {'d', 'd', 'e', 'e'}, "closeWorld selectWorld"},
      {"rename world", "ANNA", false, {'d', 'd', 'e', 'd', 'd', 'e'}, "rename(world,HOEHLE)"},
      {"world password", "ANNA", false, {'d', 'd', 'e', 'd', 'd', 'd', 'd', 'e'}, "password(world)"},
      {"change user", "ANNA", false, {'d', 'd', 'd', 'e', 'u', 'e'}, "closeUser selectUser"},
      {"guest changes user", "Gast", false, {'d', 'd', 'd', 'e'}, "selectUser"},
      {"delete saved info", "ANNA", false, {'d', 'd', 'd', 'e', 'd', 'e'}, "deleteInfo"},
      {"rename user", "ANNA", false, {'d', 'd', 'd', 'e', 'd', 'd', 'e'}, "rename(user,ANNA)"},
      {"user password", "ANNA", false, {'d', 'd', 'd', 'e', 'd', 'd', 'd', 'd', 'e'}, "password(user)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Headless h;
    Recorder r;
    r.userToSelect = c.user;
    r.savedGame = c.savedGame;
    for (int k : c.keys) {
      if (k == 'd') h.Down();
      if (k == 'u') h.Up();
      if (k == 'e') h.Enter();
    }
    h.Check([&] { EXPECT_EQ(MainHighlight(h), 1); });  // after a command the menu starts at "Spielen"
    h.Esc();
    EXPECT_EQ(RunGameWith(r).end, RunEnd::Returned);
    EXPECT_TRUE(h.Exhausted());
    // A guest has no user files to close. The case's user still decides this at the end, because a
    // change of user selects the same name again.
    std::string exitCalls = IsGuest(c.user) ? "closeWorld " : "closeWorld closeUser ";
    EXPECT_EQ(r.log, "selectUser selectWorld " + c.calls + " " + exitCalls);
  }
}

TEST(MainMenu, SubmenusShowTheirItemsAndEscKeepsTheMainItem) {
  struct Case {
    int mainItem;
    std::vector<std::string> items;
  } cases[] = {
      {1, {"Spiel laden, speichern", "neues Spiel, speichern", "neues Spiel, nicht speichern"}},
      {3, {"Welt wechseln", "Area bearbeiten/ hinzufügen", "Welt umbenennen", "Passwort ändern"}},
      {4, {"Benutzer wechseln", "gespeicherte Welt-Info löschen", "Benutzer umbenennen", "Passwort ändern"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mainItem);
    Headless h;
    Recorder r;
    // Without a saved game the first case would start playing instead of showing its submenu.
    r.savedGame = true;
    for (int i = 1; i < c.mainItem; ++i) h.Down();
    h.Enter().Check([&] {
      for (std::size_t i = 0; i < c.items.size(); ++i) {
        EXPECT_EQ(Rtrim(h.RowUtf8(kSubRows[i], 6)), c.items[i]);
        EXPECT_EQ(h.Cell(6, kSubRows[i]).fg, i == 0 ? 9 : 7);
      }
      // Row 16 belongs to "Exit" in the main menu, and no submenu reaches below row 14.
      EXPECT_EQ(Rtrim(h.Row(16)), "");  // the main items are gone
      EXPECT_EQ(h.Row(1, 1, 10), "   Morvane");
      EXPECT_EQ(h.Row(25, 1, 10), "Welt:     ");
    });
    int last = static_cast<int>(c.items.size());
    std::vector<int> seen;
    auto note = [&] { seen.push_back(SubHighlight(h)); };
    h.Up().Check(note);
    // With three items, two Downs reach the last one and the further Down must leave the highlight
    // there, giving 1, 3, 3.
    for (int i = 1; i < last; ++i) h.Down();
    h.Check(note).Down().Check(note);
    h.Esc().Check([&] {
      EXPECT_EQ(MainHighlight(h), c.mainItem);
      EXPECT_EQ(Rtrim(h.Row(16, 12)), "Exit");
    });
    h.Esc();
    EXPECT_EQ(RunGameWith(r).end, RunEnd::Returned);
    EXPECT_TRUE(h.Exhausted());
    EXPECT_EQ(seen, (std::vector<int>{1, last, last}));
    EXPECT_EQ(r.log, "selectUser selectWorld closeWorld closeUser ");
  }
}

TEST(MainMenu, AreaEditorOnlyBehindTheWorldPassword) {
  {
    Headless h;
    Recorder r;
    h.Down().Down().Enter().Down().Enter().Keys("GEHEIM").Enter().Esc();
    EXPECT_EQ(RunGameWith(r).end, RunEnd::Returned);
    EXPECT_EQ(r.log, "selectUser selectWorld editor closeWorld closeUser ");
  }
  {
    Headless h;
    Recorder r;
    std::string shown;
    h.Down().Down().Enter().Down().Enter().Keys("GEHEIMX").Enter();
    // Had Esc closed the message, Up and Enter would have acted on the main menu and started a
    // game, which the log would show.
    h.Check([&] { shown = h.RowUtf8(10, 2, 39); }).Esc().Up().Enter();  // only Enter closes the message
    h.Check([&] { EXPECT_EQ(MainHighlight(h), 1); }).Esc();
    EXPECT_EQ(RunGameWith(r).end, RunEnd::Returned);
    EXPECT_TRUE(h.Exhausted());
    EXPECT_EQ(Rtrim(shown), "Das eingegebene Passwort ist ungültig.");
    EXPECT_EQ(r.log, "selectUser selectWorld closeWorld closeUser ");
  }
}

// An installed world is played, but editing, renaming and a new password are refused at once with
// the message, without a password asked; the world can still be changed and its highscores shown.
TEST(MainMenu, AnInstalledWorldIsNeitherEditedNorRenamedNorGivenAPassword) {
  // Each entry names a world submenu item by its position, so item 3 takes two Downs from the
  // first.
  const struct {
    const char* name;
    int worldItem;  // 1 to 4 in the world submenu
  } refused[] = {{"editor", 2}, {"rename", 3}, {"password", 4}};
  for (const auto& c : refused) {
    SCOPED_TRACE(c.name);
    Headless h;
    Recorder r;
    r.worldInstalled = true;
    std::string shown;
    h.Down().Down().Enter();
    for (int i = 1; i < c.worldItem; ++i) h.Down();
    h.Enter().Check([&] {
      // Collects the whole screen as one text, so the checks below do not depend on where the
      // message box stands.
      for (int row = 1; row <= kScreenRows; ++row) shown += Rtrim(h.RowUtf8(row)) + "\n";
    });
    h.Keys("GEHEIM").Enter();  // no password prompt: the keys only close the message
    h.Check([&] { EXPECT_EQ(MainHighlight(h), 1); }).Esc();
    EXPECT_EQ(RunGameWith(r).end, RunEnd::Returned);
    EXPECT_TRUE(h.Exhausted());
    EXPECT_NE(shown.find("Diese Welt ist vom Administrator"), std::string::npos) << shown;
    EXPECT_NE(shown.find("umbenannt, bearbeitet oder mit einem"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("Passwort:"), std::string::npos) << shown;
    EXPECT_EQ(r.log, "selectUser selectWorld closeWorld closeUser ");
  }
  Headless h;
  Recorder r;
  r.worldInstalled = true;
  // Every command brings back a main menu with "Spielen" lit, so the Downs of each step count from
  // the first item.
  h.Enter().Down().Enter().Down().Down().Enter().Enter().Esc();  // play, highscores, change the world
  EXPECT_EQ(RunGameWith(r).end, RunEnd::Returned);
  EXPECT_EQ(r.log,
            "selectUser selectWorld play(ANNA,HOEHLE,0,1) highscore(HOEHLE,1) closeWorld selectWorld closeWorld "
            "closeUser ");
}

TEST(MainMenu, NewNamesShowInTheNextMenu) {
  Headless h;
  Recorder r;
  r.renameTo = "NEUWELT";
  h.Down().Down().Enter().Down().Down().Enter();
  // Reads up to column 28 only, just before the date text that starts at column 29.
  h.Check([&] { EXPECT_EQ(Rtrim(h.Row(25, 1, 28)), "Welt:     NEUWELT"); });
  h.Esc();
  EXPECT_EQ(RunGameWith(r).end, RunEnd::Returned);
}

TEST(MainMenu, ChangingToTheGuestClosesNoUserFilesAtTheEnd) {
  Headless h;
  Recorder r;
  // Runs at the first main menu, when ANNA is already selected, so the guest is what the next
  // selection returns.
  h.Check([&] { r.userToSelect = "Gast"; });
  h.Down().Down().Down().Enter().Enter().Check([&] {
    EXPECT_EQ(Rtrim(h.Row(24, 1, 28)), "Benutzer: Gast");
    // Marks in the log what happened before the second menu. After the mark no closeUser may
    // follow, neither on changing the user again nor at the end.
    r.log += "| ";
  });
  h.Down().Down().Down().Enter().Esc();  // the guest goes straight to the selection
  EXPECT_EQ(RunGameWith(r).end, RunEnd::Returned);
  EXPECT_EQ(r.log, "selectUser selectWorld closeUser selectUser | selectUser closeWorld ");
}

TEST(ExitSequence, ScreenGivenBackThenTheClosingLines) {
  Headless h;
  Recorder r;
  // Set before the run so that the check below can tell whether the game puts the caller's cursor
  // shape back.
  SetCursorShape(0x0607);
  h.Esc();
  EXPECT_EQ(RunGameWith(r).end, RunEnd::Returned);
  EXPECT_FALSE(ConsoleStarted());
  EXPECT_EQ(ReadCursorShape(), 0x0607);
  EXPECT_EQ(h.OutputClears(), 1);  // the terminal is cleared before the lines are written
  const std::vector<std::string>& lines = h.OutputLines();
  // An ASSERT, because the checks after it index the lines and must not run if some are absent.
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_NE(lines[0].find("Morvane"), std::string::npos);
  EXPECT_EQ(lines[1], "");
  EXPECT_NE(lines[2].find("Morvane"), std::string::npos);
  EXPECT_NE(lines[2].find("Dank"), std::string::npos);
  EXPECT_EQ(lines[4], "");
  EXPECT_EQ(lines[5], "");
}

}  // namespace
}  // namespace morvane
