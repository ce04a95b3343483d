#pragma once
// A search from the targets backwards: every box on a target, the player in any region around
// them, and boxes pulled (the player steps back from a box and the box follows) until the boxes lie
// where the area starts them and the player's start cell lies in the player's region, or until
// they meet one of the states a few pushes forward from the start (found breadth-first beside
// them; states are box sets with the player's region, as its lowest cell). States from which no
// pulls lead back to the start are left out: boxes no pull can move again lying off the start's
// cells, or the player walled in by them away from the start's cell. The pulls,
// turned round, are pushes; the walks between them are found on the real states and the keys are
// played forward with the game's own Press from the area's start, so an answer is only given when
// it wins at its last key without a hazard. The pass pushes only, so it finds no solution that
// needs a box carried and never says there is none; nor does it say its answer is the shortest.
#include "area_study.h"
#include "search.h"

namespace morvane::solver {

// Whether the pull pass can be run from this start: no box in hand, the game's count of boxes off
// a target is the study's, and as many boxes as targets (so that every target is filled at the end).
bool PullPassFits(const AreaStudy& study, const PlayState& start);

// Ends Stopped unless it found an answer (found; keys win through Press) or ran out of states
// (Exhausted, which says nothing about the area: a solution may need carrying).
PassResult RunPullPass(const AreaStudy& study, const PlayState& start, const PassLimits& limits);

}  // namespace morvane::solver
