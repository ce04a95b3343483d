// Placeholders until removal of saved data and renaming land.
#include "platform/process.h"
#include "storage/remove_world_data.h"
#include "storage/rename.h"

namespace morvane {
void RemoveWorldData(const NameString&, const PasswordString&) {}
bool RenameUser(const NameString&, const PasswordString&) { return false; }
bool RenameWorld(const NameString&, const PasswordString&) { return false; }
void FatalFileStop() { ExitProgram(0); }
}  // namespace morvane
