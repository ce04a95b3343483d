#pragma once
#include "core/names.h"

namespace morvane {

// Rebuilds the current user's files without the world's saved game and best times.
void RemoveWorldData(const NameString& world, const PasswordString& password);

}  // namespace morvane
