#pragma once
// Pushing levels shaped the way hand-made ones are, for the solver's benchmark set: rooms of up to
// 20 x 20 cells with 6 to 35 boxes, joined by narrow corridors, the goals packed into one or two
// goal rooms at the level's edge behind a straight tunnel. Each is made by playing backwards from
// the goals: the boxes stand on them and the player pulls them out into the rooms, so that pushing
// along the same way in reverse wins, and that way is kept beside the level.
#include <cstdint>
#include <string>
#include <vector>

namespace morvane::bench {

struct HardLevel {
  std::string text;  // in the common plain-text level format, one line per row
  std::string keys;  // a winning way, arrow keys only, in the notation of KeysText ("3>^")
  int boxes = 0;
  int width = 0, height = 0;  // the block with its walls
};

// How large a level may be and how many goals a goal room holds.
struct LevelShape {
  int mostWidth = 20, mostHeight = 20;  // the block with its walls
  int goalsPerRoom = 35;                // more boxes than this: two goal rooms (at most twice as many)
  int openPerBox = 3;                   // the free floor outside the goal rooms, at least, per box
};

// A level for `boxes` boxes made from `seed` in that shape; the same level on every machine and
// with every library (the random numbers are the generator's own, with no distribution or shuffle
// of the library).
HardLevel MakeLevel(std::uint64_t seed, int boxes, const LevelShape& shape);

// The seed of the benchmark set.
constexpr std::uint32_t kHardSeed = 25;

// Candidate `index` made from `seed`, of up to 20 x 20 cells: the number of boxes runs through 6 to
// 35 with the index.
HardLevel HardCandidate(std::uint32_t seed, int index);

// The candidates of kHardSeed that make up the benchmark set, 240 levels: of candidates 0 to 899,
// for each number of boxes the first eight that the solver of 26 December 2026 did not solve
// within two seconds each (scripts/solver_bench.py --filter 0 900), in the order of their index.
const std::vector<int>& HardSetIndices();

}  // namespace morvane::bench
