/*
 * Repeats the selection screen until a user or a world is settled. A pass opens the chosen entry
 * or creates a new one; a refused password, a reported error or an abandoned form makes it return
 * false, and the screen comes up again. The names are read once before the loop and released after
 * it.
 */
#include "accounts/select_user.h"

#include "accounts/file_messages.h"

#include "core/name_list.h"
#include "platform/console.h"
#include "screenkit/message_box.h"
#include "screenkit/name_password_form.h"
#include "screenkit/selection_screen.h"
#include "storage/name_lists.h"
#include "storage/user_files.h"
#include "storage/world_file.h"

namespace morvane {
namespace {

void WholeScreen() { Window(1, 1, 40, 25); }

bool SelectUserOnce(NameString& userName, NameList& users) {
  Selection choice = SelectionScreen(NameKind::User, users);
  if (choice.activeBox == 2) {
    WholeScreen();
    userName = choice.name;
    PasswordString password = AskPassword();
    return ShowOutcome(OpenUserFiles(userName, false, password));
  }
  // The guest needs no password and opens no user files.
  if (choice.upperHighlight == 1) {
    userName = NameString(GuestUser);
    return true;
  }
  NewNameAndPassword created = NameAndPasswordForm(NameKind::User, users);
  if (!created.done) return false;
  // Set before the files are opened, so a failed pass leaves its name behind until a later pass
  // overwrites it.
  userName = created.name;
  return ShowOutcome(OpenUserFiles(userName, true, created.password));
}

bool SelectWorldOnce(NameString& worldName, NameList& worlds) {
  Selection choice = SelectionScreen(NameKind::World, worlds);
  if (choice.activeBox == 2) {
    WholeScreen();
    worldName = choice.name;
    // A listed world opens without asking for its password.
    return ShowOutcome(OpenWorld(worldName));
  }
  NewNameAndPassword created = NameAndPasswordForm(NameKind::World, worlds);
  if (!created.done) return false;
  worldName = created.name;
  return ShowOutcome(CreateWorld(worldName, created.password));
}

}  // namespace

void SelectUser(NameString& userName) {
  NameList users;
  ListUsers(users);
  while (!SelectUserOnce(userName, users)) {
  }
  DisposeNameList(users);
}

void SelectWorld(NameString& worldName) {
  NameList worlds;
  ListWorlds(worlds);
  while (!SelectWorldOnce(worldName, worlds)) {
  }
  DisposeNameList(worlds);
}

}  // namespace morvane
