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
  // Run once the screen is set up, before the user selection (none in the tests' recorders).
  std::function<void()> finishInterruptedRemoval;
};

GameServices RealGameServices();

// Runs the screen of one command and returns to the loop.
void RunCommand(MainMenuCommand code, GameState& state, const GameServices& services);

// Screen mode, selections, main loop, exit sequence with the closing notice. Returns the exit status.
int RunGame(const GameServices& services);

// Shows a wait for a lock that another player's game holds, from about a second on, in a message
// box over the screen, which comes back when the wait is over; Esc there ends the game at once
// (EndGameNow). Set once at start.
void UseLockWaitNotice();

// The exit sequence from wherever the game is: the open files closed as they are, the screen
// given back, the closing notice, exit status 0.
[[noreturn]] void EndGameNow();

// Closes the open world and user files (used when the program ends on a signal or a fault); a close
// that fails ends the program with its error number (EndOnFailure).
void CloseOpenFiles();

}  // namespace morvane
