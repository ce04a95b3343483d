#pragma once
// The start of a session: choosing or creating the user, then the world.
#include "core/names.h"

namespace morvane {

void SelectUser(NameString& userName);    // returns with "Gast" or a logged-in user (files open)
void SelectWorld(NameString& worldName);  // returns with a world open

}  // namespace morvane
