// Placeholders until the real screens land.
#include "accounts/rename_screens.h"
#include "accounts/select_user.h"

namespace morvane {
void SelectUser(NameString& userName) { userName = NameString(GuestUser); }
void SelectWorld(NameString&) {}
void RenameScreen(NameKind, NameString&) {}
void PasswordChangeScreen(NameKind) {}
void DeleteSavedWorldInfo() {}
}  // namespace morvane
