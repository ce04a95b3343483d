#pragma once
// The names on disk: the worlds, the users, and the worlds a user has saved data for.
#include "core/name_list.h"

namespace morvane {

void ListWorlds(NameList& list);      // every welt/*.wlt
void ListUsers(NameList& list);       // every user/*.usr
void ListUserWorlds(NameList& list);  // the worlds in the current user's index, in its order

}  // namespace morvane
