#pragma once
// The selection screen of users or worlds: a choice box above a scrolling list box; Tab switches
// between them, Enter chooses.
#include "core/name_list.h"
#include "core/names.h"

namespace morvane {

struct Selection {
  int activeBox = 1;       // 1: the upper box, 2: the list box
  int upperHighlight = 1;  // user screen: 1 "Gast", 2 "neuen Benutzer erstellen"
  NameString name;         // the highlighted name when the list box was active
};

// Runs the screen until Enter. When the list box was active, the list window is still the output
// window; the caller makes the whole screen the window again.
Selection SelectionScreen(NameKind kind, NameList& list);

}  // namespace morvane
