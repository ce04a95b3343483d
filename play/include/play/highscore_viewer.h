#pragma once
#include "core/names.h"

namespace morvane {

void HighscoreViewer(const NameString& worldName, bool showUser);

}  // namespace morvane
