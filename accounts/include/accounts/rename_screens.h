#pragma once
#include "core/names.h"

namespace morvane {

enum class NameKind { User = 1, World = 2 };

void RenameScreen(NameKind kind, NameString& name);
void PasswordChangeScreen(NameKind kind);
void DeleteSavedWorldInfo();

}  // namespace morvane
