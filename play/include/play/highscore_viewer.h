#pragma once
// The highscore screen: the top-ten list of each area, and the user's best times beside it.
#include "core/names.h"

namespace morvane {

void HighscoreViewer(const NameString& worldName, bool showUser);

}  // namespace morvane
