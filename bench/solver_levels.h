#pragma once
// Areas for the solver's benchmarks, made from a fixed seed (nothing large is committed).
#include <cstdint>
#include <string>
#include <vector>

#include "core/area_grid.h"

namespace morvane::bench {

// Classic pushing levels in the common plain-text level format: a room of 5 to 12 by 5 to 12 cells
// inside its walls, with walls scattered in it, 2 to 8 goals, and the boxes pulled away from the
// goals by random backward pushes, so that every level can be solved by pushing alone.
std::string ClassicLevelsText(int count, std::uint32_t seed);

// The classic levels as morvane-import makes them (its default: the floor inside the walls is
// unstable), read back from the world it writes in a scratch directory.
std::vector<AreaGrid> ImportedClassicLevels(int count, std::uint32_t seed);

// Areas where carrying, unstable ground and lava all matter: pools of lava and patches of unstable
// ground in a room of stable floor, 2 to 4 boxes, some on unstable ground. Whether each can be
// won is for the solver to find out.
std::vector<AreaGrid> MixedAreas(int count, std::uint32_t seed);

// Areas crowded with boxes, where a single step of the search takes long: the field inside its
// walls unstable ground with six rows of 27 boxes (162), each box above its target, and stable
// ground with 310 boxes and 310 targets at random.
std::vector<AreaGrid> CrowdedAreas(std::uint32_t seed);

}  // namespace morvane::bench
