#pragma once
// Playing a world: the areas one after another, with the clock, saving and continuing.
#include "core/names.h"

namespace morvane {

// The longest wait for a key between two passes of the play screen's key loop, in milliseconds:
// the elapsed time on the panel changes about 52 times a second, and the program sleeps between.
constexpr int kPanelTickMs = 19;

// Plays the open world's areas one after another for the user, from area 1 or from the user's
// saved game, until Esc, a given-up hazard or the end of the world. With saving on, every area
// that ends leaves its state in the saved game: after Esc the area as it stands, after a win the
// won area (continuing such a game goes on with the next area), after giving up the area's stored
// layout with the time counted before the fatal key. An area without a start cell is refused.
void PlayGame(const NameString& userName, const NameString& worldName, bool continueSaved, bool saving);

}  // namespace morvane
