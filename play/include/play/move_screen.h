#pragma once
// The play screen's side of a key press: drawing what the rules report and asking at each hazard.
#include <cstdint>

#include "rules/moves.h"

namespace morvane {

enum class MoveOutcome : std::uint8_t { Continue = 0, Retry = 1, GiveUp = 2 };

// Presses the key on the play state and shows what it did: the carry label when the player's hand
// changed, the cells of the report, and the hazard dialog at each hazard; the last answer decides.
MoveOutcome PlayMove(PlayState& state, MoveKey key);

// The panel's label of W, S, D, A at (32, 17): what they do next with the hand as it is.
void DrawCarryLabel(bool holdsBox);

// The hazard dialog: true for J (try the area again), false for N.
bool AskRetry(HazardKind kind);

}  // namespace morvane
