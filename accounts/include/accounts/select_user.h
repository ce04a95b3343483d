#pragma once
#include "core/names.h"

namespace morvane {

void SelectUser(NameString& userName);    // returns with "Gast" or a logged-in user (files open)
void SelectWorld(NameString& worldName);  // returns with a world open

}  // namespace morvane
