#pragma once
// Renaming a user's or a world's files on disk, and the stop when a rename fails.
#include <string>
#include <string_view>

#include "core/names.h"

namespace morvane {

// Renames the current user's three files behind the user's password and opens them again under the
// new name. False (nothing changed) after a wrong password, or when any file of the new name
// exists (the name is taken); a failed rename takes back the renames before it and ends the
// program. Every message is shown with no lock held.
bool RenameUser(const NameString& newName, const PasswordString& password);
// The same for the open world, whose files bear `currentName`.
bool RenameWorld(const NameString& currentName, const NameString& newName, const PasswordString& password);

// Closes whichever of the five files are open, gives the screen back, writes the German stop line
// and ends the program as an abnormal end with error number 0 ("Runtime error 0 at ...", status 0).
[[noreturn]] void FatalFileStop();

}  // namespace morvane
