#pragma once
#include "core/name_list.h"

namespace morvane {

void ListWorlds(NameList& list);      // every welt/*.wlt
void ListUsers(NameList& list);       // every user/*.usr
void ListUserWorlds(NameList& list);  // the worlds in the current user's index, in its order

}  // namespace morvane
