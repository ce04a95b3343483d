#pragma once
// Renaming the current user's or world's files on disk, guarded by its password.
#include "core/names.h"
#include "storage/outcome.h"

namespace morvane {

// Renames the current user's three files behind the user's password and opens them again under the
// new name. InvalidPassword, or NameTaken when any file of the new name exists: nothing changed.
// A failed rename takes back the renames before it; that outcome, and a failed opening under the
// new name, are fatal. Every lock is given back before it returns.
FileOutcome RenameUser(const NameString& newName, const PasswordString& password);
// The same for the open world, whose files bear `currentName`; WorldInstalled for an installed
// world, nothing changed.
FileOutcome RenameWorld(const NameString& currentName, const NameString& newName, const PasswordString& password);

}  // namespace morvane
