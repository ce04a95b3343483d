#pragma once
// One best-first search over the states that follow a change of the boxes (a push, a lift, a
// set-down): between two such keys the player only walks, and the walk is found by a breadth-first
// search, so the cost of a step is the keys walked plus the one key that changes the boxes. With
// weight 1 it is A* with a consistent bound and proves the fewest keys; with weight 0 it is greedy
// (the bound first) and finds some solution fast. With any weight but 1, corrals (corral.h) leave
// out moves that no solution needs first: run out of states, such a pass still proves there is no
// solution, but its solutions are not the shortest it would find without them.
#include <chrono>
#include <cstdint>

#include "area_study.h"
#include "macros.h"
#include "solver/solver.h"

namespace morvane::solver {

class Deadlocks;

// The work of the passes of one search, counted in rough units of a nanosecond (a cell walked, a
// key tried, a cell of the bound's matching): the clock is looked at each time some 50
// microseconds of them have passed. So the limit holds however long one state takes (with
// hundreds of boxes a single bound takes milliseconds), a look costs next to nothing beside the
// work between two looks, and what a pass does before it first looks does not depend on the
// machine.
struct Effort {
  static constexpr std::uint64_t kLookEvery = 50'000;
  std::uint64_t work = 0;
  std::uint64_t nextLook = kLookEvery;
  std::chrono::steady_clock::time_point lastProgress = std::chrono::steady_clock::now();
};

// What leads a first pass besides its weight: `shuffle`, when not 0, queues the successors of each
// state in an order drawn from that seed, so that among states of one priority the pass takes
// others first. Such a pass sees the same states (run out of them, it proves as much), but which
// levels it solves soon differs from one seed to the next.
struct PassLead {
  std::uint32_t shuffle = 0;
};

struct PassLimits {
  Effort* effort = nullptr;                        // shared by the passes; must be given
  std::chrono::steady_clock::time_point deadline;  // max(): none
  std::uint64_t memoryBytes = 0;
  std::uint64_t maxStates = 0;  // 0: none
  const std::function<void(std::uint64_t)>* progress = nullptr;
  std::uint64_t statesBefore = 0;  // added to the count passed to progress
  const Macros* macros = nullptr;  // steps of many keys; never with weight 1
  Deadlocks* deadlocks = nullptr;  // learnt deadlocks, shared by the passes; none: not looked for
  PassLead lead;                   // not with weight 1
  // With cells: a state is won as soon as a box lies on each of them, the other boxes wherever they
  // are (a step of a pass that fills the goal rooms a few targets at a time; never with weight 1).
  const std::vector<int>* goalCells = nullptr;
};

// True once some kLookEvery units of work have passed since the clock was last looked at; the
// look is then due (ClockSaysStop).
inline bool DueToLook(Effort& effort) {
  if (effort.work < effort.nextLook) return false;
  effort.nextLook = effort.work + Effort::kLookEvery;
  return true;
}

// Looks at the clock: true when the time is up, giving back the `bytesHeld` at the end included
// (that takes some 0.1 ms for each megabyte). Calls the progress about twice a second with the
// `states` of this pass (and those before it).
inline bool ClockSaysStop(const PassLimits& limits, std::uint64_t bytesHeld, std::uint64_t states) {
  Effort& effort = *limits.effort;
  const auto now = std::chrono::steady_clock::now();
  if (limits.progress && *limits.progress && now - effort.lastProgress >= std::chrono::milliseconds(500)) {
    effort.lastProgress = now;
    (*limits.progress)(limits.statesBefore + states);
  }
  return now + std::chrono::nanoseconds(bytesHeld / 8) >= limits.deadline;
}

struct PassResult {
  enum End : std::uint8_t { Exhausted, Stopped } end = Exhausted;
  bool found = false;    // keys holds a solution
  bool complete = true;  // no macro played, no key left out for a sealed room: Exhausted means every state was seen
  std::vector<MoveKey> keys;
  std::uint64_t states = 0;
  std::uint64_t bytes = 0;      // held at the end, the most of the pass
  std::uint64_t corralled = 0;  // states of which only a corral's pushes were tried
};

// `upperBound`: a solution of that many keys is known; only shorter ones are looked for. With
// weight 1, Exhausted means: no solution shorter than the bound (or than `keys`, when found).
PassResult RunPass(const AreaStudy& study, const PlayState& start, int weight, std::uint32_t upperBound,
                   const PassLimits& limits);

}  // namespace morvane::solver
