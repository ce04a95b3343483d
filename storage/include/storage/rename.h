#pragma once
#include "core/names.h"

namespace morvane {

bool RenameUser(const NameString& newName, const PasswordString& password);
bool RenameWorld(const NameString& newName, const PasswordString& password);

// Closes whichever of the five files are open, gives the screen back, writes the German stop line
// and ends the program.
[[noreturn]] void FatalFileStop();

}  // namespace morvane
