#pragma once
// The game from the first screen to the closing notice, on whatever backend is installed.
#include <functional>
#include <string>

#include "accounts/rename_screens.h"
#include "core/names.h"
#include "shell/main_menu.h"

namespace morvane {

// What the main loop owns.
struct GameState {
  NameString currentUserName;
  NameString currentWorldName;
  bool quitRequested = false;
};

// The screens and file operations the main loop calls. RealGameServices() wires the game's own;
// tests put recorders in their place.
struct GameServices {
  std::function<void(NameString&)> selectUser;
  std::function<void(NameString&)> selectWorld;
  std::function<void()> closeWorld;
  std::function<void()> closeUserFiles;
  SavedGameTest hasSavedGame;
  std::function<void(const NameString& user, const NameString& world, bool continueSaved, bool saving)> playGame;
  std::function<void(const NameString& world, bool showUser)> highscoreViewer;
  std::function<bool(const PasswordString&)> checkWorldPassword;
  std::function<bool()> worldIsInstalled;  // editing, renaming and a new password are then refused
  std::function<void()> runAreaEditor;
  std::function<void(NameKind, NameString&)> renameScreen;
  std::function<void(NameKind)> passwordChangeScreen;
  std::function<void()> deleteSavedWorldInfo;
};

GameServices RealGameServices();

// Runs the screen of one command and returns to the loop.
void RunCommand(MainMenuCommand code, GameState& state, const GameServices& services);

// Screen mode, selections, main loop, exit sequence with the closing notice. Returns the exit status.
int RunGame(const GameServices& services);

// Closes the open world and user files (used when the program ends on a signal or a fault); a close
// that fails ends the program with its error number.
void CloseOpenFiles();

}  // namespace morvane
