#pragma once
// Removing what the current user saved for one world, safe against an end half-way.
#include "core/names.h"
#include "storage/outcome.h"

namespace morvane {

// Rebuilds the current user's files without the world's saved game and best times, behind the
// user's password (InvalidPassword: nothing changed), and opens them again. When the temporary
// files cannot be made nothing has changed; a failed delete or rename of the user's files, or
// their failed opening afterwards, is fatal. A failed access before the old files go leaves them
// as they were; after, it is fatal as well. Every lock is given back before it returns.
FileOutcome RemoveWorldData(const NameString& world, const PasswordString& password);

// A removal that an instance ended half-way (killed, or a power loss) is finished, or undone where
// none of the user's old files was deleted yet, so that the user has either the old or the new
// files, whole; leftover temporary files are removed. Called at the program's start; every removal
// does it first as well. A failed delete or rename leaves what it finds; the outcome is that of
// the shared lock and of the directory's sync.
FileOutcome FinishInterruptedRemoval();

// Called after each step of a removal (1 copied, 2 its intent recorded, 3 to 5 the old files
// deleted, 6 to 8 the new ones renamed, 9 done), for the tests that stop it there; the game sets
// none (nullptr).
using RemovalStepHook = void (*)(int step);
void SetRemovalStepHook(RemovalStepHook hook);

}  // namespace morvane
