#pragma once
// A first pass for areas with many boxes: the goal rooms filled a few targets at a time. Each step
// is a small area of its own, solved by a first pass (led by keys and bound, then by the bound
// alone): the targets of the step (the next ones of the rooms' orders, `deeper` in the study, each
// with the box nearest to it, one whose way there is clear first); the boxes already in place
// walled in; every other box standing on a target of its own where it lies (a lead that keeps it
// there, but it may be pushed aside: the step is done once its targets hold boxes); the other
// targets plain stable ground; pushes only. The small area plays as the real one does (a wall
// stands where a box is never pushed, stable ground and a target hold alike), and each step's
// keys are played through Press on the real state all the same and kept only when they meet no
// hazard and every target left can still be reached by a box of its own. A step that finds
// nothing is tried again with fewer targets, then with other targets or boxes; after that the pass
// gives up. It never says there is no solution nor that its answer is the shortest.
#include "area_study.h"
#include "search.h"

namespace morvane::solver {

// Whether the pass is worth running from this start: many boxes, no box in hand, and as many boxes
// as targets, every one of them counted.
bool FillPassFits(const AreaStudy& study, const PlayState& start);

// Targets filled in one step at the most; a step that finds nothing is tried with half as many.
constexpr std::size_t kTargetsAtOnce = 4;

// Ends Stopped unless it found an answer (found; its keys win through Press); its end says nothing
// about the area. Where the start does not fit (FillPassFits but for the number of boxes) it does
// nothing.
PassResult RunFillPass(const AreaStudy& study, const PlayState& start, const PassLimits& limits,
                       std::size_t targetsAtOnce = kTargetsAtOnce);

}  // namespace morvane::solver
