/*
 * Runs the game from screen set-up to the closing notice and carries out the commands chosen in
 * the menus. RunGame selects a user and a world, then loops between MainMenu and RunCommand until
 * the Exit command sets quitRequested. The screens and file operations are reached through
 * GameServices, and both names live in GameState, where the screens change them in place.
 * EndGameNow is the second way out, usable from inside any operation, and shares the last steps
 * with RunGame.
 */
#include "shell/game.h"

#include "accounts/select_user.h"
#include "core/cp437.h"
#include "editor/area_editor.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/process.h"
#include "play/highscore_viewer.h"
#include "play/play_game.h"
#include "screenkit/message_box.h"
#include "screenkit/screen_mode.h"
#include "storage/end_on_failure.h"
#include "storage/game_files.h"
#include "storage/remove_world_data.h"
#include "storage/user_files.h"
#include "storage/world_file.h"

namespace morvane {
namespace {

// Closing is skipped when no world is open, so the caller need not know. A close that fails ends
// the program in EndOnFailure.
void CloseWorldIfOpen() {
  if (WorldIsOpen()) EndOnFailure(CloseWorld());
}

void CloseUserFilesIfOpen() {
  if (UserFilesOpen()) EndOnFailure(CloseUserFiles());
}

void WriteClosingNotice() {
  WriteOutputLine("(C) 2006-2026 die Morvane-Entwickler. MIT-Lizenz.");
  WriteOutputLine("");
  WriteOutputLine("Vielen Dank, dass Sie Morvane gespielt haben!");
  WriteOutputLine("Auf Wiedersehen.");
  WriteOutputLine("");
  WriteOutputLine("");
}

// The screen given back and the closing notice: the end of the exit sequence.
void GiveScreenBack() {
  // The order matters: ScreenRestore stops the console and resets the window to the full screen,
  // so the clearing and the notice are not confined to the last screen's window.
  ScreenRestore();
  ClrScr();
  WriteClosingNotice();
}

void WaitingForLock() {
  // A true result means the player gave up waiting. EndGameNow does not return, so the operation
  // waiting for the lock is not resumed.
  if (ShowLockWait()) EndGameNow();
}

}  // namespace

GameServices RealGameServices() {
  GameServices s;
  s.selectUser = SelectUser;
  s.selectWorld = SelectWorld;
  s.closeWorld = CloseWorldIfOpen;
  s.closeUserFiles = CloseUserFilesIfOpen;
  // The storage calls return a result that may be a failure. EndOnFailure unwraps it here, so the
  // menus and RunCommand see a plain bool.
  s.hasSavedGame = [](const NameString& world) { return EndOnFailure(HasSavedGame(world)); };
  s.playGame = PlayGame;
  s.highscoreViewer = HighscoreViewer;
  s.checkWorldPassword = [](const PasswordString& password) { return EndOnFailure(CheckWorldPassword(password)); };
  s.worldIsInstalled = WorldIsInstalled;
  s.runAreaEditor = [] { RunAreaEditor(); };
  s.renameScreen = RenameScreen;
  s.passwordChangeScreen = PasswordChangeScreen;
  s.deleteSavedWorldInfo = DeleteSavedWorldInfo;
  s.finishInterruptedRemoval = [] { EndOnFailure(FinishInterruptedRemoval()); };
  return s;
}

void CloseOpenFiles() { EndOnFailure(CloseAllOpenFiles()); }

void UseLockWaitNotice() { SetLockWaitHooks({WaitingForLock, HideLockWait}); }

// Also from a wait for a lock, which comes before its operation writes anything: the files are
// closed as they are, none half-written.
void EndGameNow() {
  // Files come first: if closing fails, the program ends here with the error and the closing
  // notice is not shown.
  CloseOpenFiles();
  GiveScreenBack();
  ExitProgram(0);
}

void RunCommand(MainMenuCommand code, GameState& state, const GameServices& s) {
  // References into the state, so a selection or rename screen that writes to them changes the
  // names the next menu shows.
  NameString& user = state.currentUserName;
  NameString& world = state.currentWorldName;
  // Taken before the switch because ChangeUser replaces the name, while its files to be closed
  // belong to the old user.
  const bool registered = !IsGuest(user);
  // An installed world is played, but the commands that would change it are refused at once.
  if ((code == command::EditAreas || code == command::RenameWorld || code == command::ChangeWorldPassword) &&
      s.worldIsInstalled()) {
    ShowWorldInstalled();
    return;
  }
  switch (code) {
    case command::Highscore: s.highscoreViewer(world, registered); break;
    case command::Exit: state.quitRequested = true; break;
    case command::ContinueSaved:
    case command::NewSaved:
    case command::NewUnsaved:
      // The two flags are continueSaved and saving: ContinueSaved gives true and true, NewSaved
      // false and true, NewUnsaved false and false.
      s.playGame(user, world, code == command::ContinueSaved, code != command::NewUnsaved);
      break;
    case command::ChangeWorld:
      // The old world is closed before the selection, which may open another one.
      s.closeWorld();
      s.selectWorld(world);
      break;
    case command::EditAreas:
      // The password is asked for on each use of the editor, and the editor starts only after it
      // has been checked.
      if (s.checkWorldPassword(AskPassword())) {
        s.runAreaEditor();
      } else {
        ShowInvalidPassword();
      }
      break;
    case command::RenameWorld: s.renameScreen(NameKind::World, world); break;
    case command::ChangeWorldPassword: s.passwordChangeScreen(NameKind::World); break;
    case command::ChangeUser:
      // A guest has no user files to close, so the call is made for registered users only.
      if (registered) s.closeUserFiles();
      s.selectUser(user);
      break;
    case command::DeleteWorldInfo: s.deleteSavedWorldInfo(); break;
    case command::RenameUser: s.renameScreen(NameKind::User, user); break;
    case command::ChangeUserPassword: s.passwordChangeScreen(NameKind::User); break;
    // Nothing, the code of a submenu left with Esc, has no case of its own and would simply lead
    // back to the loop.
    default: break;
  }
}

int RunGame(const GameServices& services) {
  GameState state;
  ScreenSetup();
  // With the screen set up: a wait for another instance's lock there is shown.
  if (services.finishInterruptedRemoval) services.finishInterruptedRemoval();
  services.selectUser(state.currentUserName);
  services.selectWorld(state.currentWorldName);
  // The flag is tested only between commands, so Exit takes effect once RunCommand has returned.
  while (!state.quitRequested) {
    RunCommand(MainMenu(state.currentUserName, state.currentWorldName, services.hasSavedGame), state, services);
  }
  services.closeWorld();
  // Tests the name as it is now, since the user may have changed during the loop.
  if (!IsGuest(state.currentUserName)) services.closeUserFiles();
  GiveScreenBack();
  return 0;
}

}  // namespace morvane
