#pragma once
// A game directory at the limits of the data model: a world of 255 areas, a user with data for
// 1,000 worlds (a saved game and the best times of all 255 areas each), 1,000 further users and
// 1,000 further worlds. Everything is written by storage's own operations.
#include <string>

#include "core/area_grid.h"

namespace morvane::bench {

inline const std::string kBigWorld = "GROSS";   // 255 areas, full top-ten lists
inline const std::string kBigUser = "SPIELER";  // data for GROSS and 999 other worlds
inline const std::string kBigUserPassword = "geheim";
inline const std::string kWorldPassword = "welt";

// An area the player can walk about in without winning: stable floor, the start at (5, 5), one
// box at (20, 20) and one target at (25, 20); `n` varies one cell so that the areas differ.
AreaGrid LimitArea(int n);

// Writes the directories welt/ and user/ below `dir` (made when missing).
void MakeLimits(const std::string& dir);

// Only the big world and the big user below `dir`, with the user's blocks area by area: all saved
// games, then the best times of area 1 of every world, of area 2, and so on (as if the worlds had
// been played side by side). No two blocks of a world are then adjacent.
void MakeScatteredBigUser(const std::string& dir);

}  // namespace morvane::bench
