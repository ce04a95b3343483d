#pragma once
// The screens that rename a user or a world, change a password, and delete what a user saved for a
// world.
#include "core/names.h"

namespace morvane {

void RenameScreen(NameKind kind, NameString& name);
void PasswordChangeScreen(NameKind kind);
void DeleteSavedWorldInfo();

}  // namespace morvane
