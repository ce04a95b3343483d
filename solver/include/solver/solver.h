#pragma once
// The solver: whether an area can be won, and with how few key presses. It plays with the game's
// own key presses (Press); a key that meets a hazard loses, so it is never taken, and the area is
// won when no box is off a target (a box in hand counts as off).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/area_grid.h"
#include "rules/moves.h"

namespace morvane {

// 0 means no limit for each of them; so does a time past what the clock can count (infinity).
struct SolveLimits {
  double seconds = 60;                       // for the whole search, the study of the area included
  std::uint64_t memoryBytes = 900ull << 20;  // the whole search: its states, index and queue, the study
  std::uint64_t maxStates = 0;               // the states kept
  // Called about twice a second while a search runs, with the states kept so far.
  std::function<void(std::uint64_t states)> progress;
};

enum class SolveOutcome : std::uint8_t {
  Fewest,      // a solution, and none with fewer keys exists
  Solved,      // a solution; the limits stopped the proof that it is the shortest
  NoSolution,  // no sequence of keys wins the area (also: no start cell)
  Undecided,   // the limits stopped the search before it found a solution or ran out of states
};

struct SolveResult {
  SolveOutcome outcome = SolveOutcome::Undecided;
  std::vector<MoveKey> keys;    // the solution (Fewest and Solved)
  std::uint64_t states = 0;     // states kept, over every pass of the search
  std::uint64_t peakBytes = 0;  // the most memory one pass held for its states, index and queue
};

// Prepares the grid as the game does (the start becomes floor, a start with a box puts the box in
// hand) and searches: first a quick pass for some solution, then the proof of the fewest keys.
SolveResult SolveArea(const AreaGrid& grid, const SolveLimits& limits);

// Plays the keys from the area's start as the play screen does (a key whose first cell lies
// outside the field does nothing): true when the area is won exactly at the last key and no hazard
// happens on the way.
bool KeysWin(const AreaGrid& grid, const std::vector<MoveKey>& keys);

// The keys in the notation of the sample worlds' recorded solutions: "^ v < >" arrows, "W S A D"
// carrying, a run of equal keys written with its count before it ("3>").
std::string KeysText(const std::vector<MoveKey>& keys);

}  // namespace morvane
