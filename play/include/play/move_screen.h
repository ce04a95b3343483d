#pragma once
// The play screen's side of a move: drawing what the rules report and asking at each hazard.
#include <cstdint>

#include "rules/moves.h"

namespace morvane {

enum class MoveOutcome : std::uint8_t { Continue = 0, Retry = 1, GiveUp = 2 };

// Draws the report on the play screen and asks at each hazard; the last answer decides.
MoveOutcome ShowMove(const MoveReport& report);

// The hazard dialog: true for J (try the area again), false for N.
bool AskRetry(HazardKind kind);

}  // namespace morvane
