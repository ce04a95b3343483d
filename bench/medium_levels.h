#pragma once
// The medium set of the solver's benchmark: levels in the style of the hard set (bench/hard_levels.h)
// but up to the whole field (30 x 25 cells with the walls), most with 5 to 40 boxes and one in ten
// with 50 to 85, and not picked by how hard the solver finds them: it stands for a whole
// hand-made collection of such levels.
#include <cstdint>

#include "hard_levels.h"

namespace morvane::bench {

constexpr std::uint32_t kMediumSeed = 30;
constexpr int kMediumLevels = 100;

// Level `index` (0 to kMediumLevels - 1) of the medium set made from `seed`.
HardLevel MediumLevel(std::uint32_t seed, int index);

}  // namespace morvane::bench
