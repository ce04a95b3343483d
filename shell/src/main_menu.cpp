/*
 * Draws the main menu and turns the player's choice into a command for the caller. MainMenu writes
 * title and legend on the full screen, then narrows output to a window and loops there over
 * ChooseItem, which runs the key loop for main items and submenus alike. The play, world and user
 * items open a submenu or decide without one. A submenu left with Esc yields command::Nothing,
 * which keeps the loop running.
 */
#include "shell/main_menu.h"

#include <span>
#include <string_view>

#include "core/cp437.h"
#include "platform/console.h"
#include "screenkit/screen_colours.h"

namespace morvane {
namespace {

struct MenuItem {
  std::string_view text;  // UTF-8
  MainMenuCommand code;
};

// Items of a menu in the menu window, one every second row from row 5.
void DrawItem(std::span<const MenuItem> items, int column, int index, bool highlighted) {
  TextColor(highlighted ? kHighlightColour : kItemColour);
  // Rows count from the window's top: with MainMenu's window starting at screen row 4, index 1
  // goes to window row 7, which is screen row 10.
  GotoXY(column, 5 + 2 * index);
  Write(Cp437(items[static_cast<std::size_t>(index)].text));
}

// Draws the items with `highlighted` lit and moves the highlight with Up and Down. Returns true
// with the chosen item on Enter, false on Esc.
bool ChooseItem(std::span<const MenuItem> items, int column, int& highlighted) {
  TextBackground(colour::Black);
  // Clears only the current window, so the title and legend outside it stay.
  ClrScr();
  for (int i = 0; i < static_cast<int>(items.size()); ++i) DrawItem(items, column, i, i == highlighted);
  for (;;) {
    const KeyEvent k = ReadKeyEvent();
    if (k.IsPlain(key::Enter)) return true;
    if (k.IsPlain(key::Esc)) return false;
    const int step = k.IsExtended(key::Up) ? -1 : k.IsExtended(key::Down) ? 1 : 0;
    int next = highlighted + step;
    // Other keys give step 0, and a step past either end is dropped, so the highlight does not
    // wrap round.
    if (step == 0 || next < 0 || next >= static_cast<int>(items.size())) continue;
    DrawItem(items, column, highlighted, false);
    highlighted = next;
    DrawItem(items, column, highlighted, true);
  }
}

MainMenuCommand Submenu(std::span<const MenuItem> items) {
  int highlighted = 0;
  return ChooseItem(items, 5, highlighted) ? items[static_cast<std::size_t>(highlighted)].code : command::Nothing;
}

constexpr MenuItem kMainItems[] = {
    {"Spielen", 1}, {"Highscore", command::Highscore}, {"Welt", 3}, {"Benutzer", 4}, {"Exit", command::Exit},
};

constexpr MenuItem kPlayItems[] = {
    {"Spiel laden, speichern", command::ContinueSaved},
    {"neues Spiel, speichern", command::NewSaved},
    {"neues Spiel, nicht speichern", command::NewUnsaved},
};

constexpr MenuItem kWorldItems[] = {
    {"Welt wechseln", command::ChangeWorld},
    {"Area bearbeiten/ hinzufügen", command::EditAreas},
    {"Welt umbenennen", command::RenameWorld},
    {"Passwort ändern", command::ChangeWorldPassword},
};

constexpr MenuItem kUserItems[] = {
    {"Benutzer wechseln", command::ChangeUser},
    {"gespeicherte Welt-Info löschen", command::DeleteWorldInfo},
    {"Benutzer umbenennen", command::RenameUser},
    {"Passwort ändern", command::ChangeUserPassword},
};

void WriteAt(int column, int row, std::string_view cp437) {
  GotoXY(column, row);
  Write(cp437);
}

}  // namespace

MainMenuCommand MainMenu(const NameString& userName, const NameString& worldName, const SavedGameTest& hasSavedGame) {
  const NameString user = CutName(userName);
  const NameString world = CutName(worldName);
  // Kept outside the loop so that Esc in a submenu returns to the main item that opened it.
  int highlighted = 0;
  TextBackground(colour::Black);
  ClrScr();
  TextColor(kTitleColour);
  WriteAt(1, 1, "   Morvane");
  TextColor(kLegendColour);
  WriteAt(1, 24, "Benutzer: " + user);
  WriteAt(29, 24, "v01.10.b.02");
  WriteAt(1, 25, "Welt:     " + world);
  WriteAt(29, 25, "d2006-06-04");

  Window(2, 4, 39, 21);
  MainMenuCommand result = command::Nothing;
  while (result == command::Nothing) {
    // Items count from 1: Down twice and Enter gives 2 + 1 = 3, the world submenu. Esc gives 5,
    // the position of Exit, wherever the highlight is.
    int item = ChooseItem(kMainItems, 11, highlighted) ? highlighted + 1 : 5;
    switch (item) {
      case 1: result = PlayMenu(world, IsGuest(user), hasSavedGame); break;
      case 3: result = WorldMenu(); break;
      case 4: result = UserMenu(!IsGuest(user)); break;
      default: result = kMainItems[item - 1].code; break;
    }
  }
  Window(1, 1, kScreenColumns, kScreenRows);
  return result;
}

// Opens the submenu only when a saved game exists; otherwise the command is already settled and no
// key is read.
MainMenuCommand PlayMenu(const NameString& worldName, bool isGuest, const SavedGameTest& hasSavedGame) {
  if (isGuest) return command::NewUnsaved;
  if (!hasSavedGame(worldName)) return command::NewSaved;
  return Submenu(kPlayItems);
}

MainMenuCommand WorldMenu() { return Submenu(kWorldItems); }

MainMenuCommand UserMenu(bool isRegistered) {
  if (!isRegistered) return command::ChangeUser;
  return Submenu(kUserItems);
}

}  // namespace morvane
