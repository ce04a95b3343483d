#pragma once
// The names on disk: the worlds, the users, and the worlds a user has saved data for.
#include "core/name_list.h"
#include "storage/outcome.h"

namespace morvane {

// The names of the directories; a directory that cannot be read lists nothing.
void ListWorlds(NameList& list);  // every welt/*.wlt
void ListUsers(NameList& list);   // every user/*.usr
// The worlds in the current user's index, in its order (those read before a failure).
FileOutcome ListUserWorlds(NameList& list);

}  // namespace morvane
