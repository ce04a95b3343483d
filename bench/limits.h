#pragma once
// A game directory at the limits of the data model: a world of 255 areas, a user with data for
// 1,000 worlds (a saved game and the best times of all 255 areas each), 1,000 further users and
// 1,000 further worlds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/area_grid.h"

namespace morvane::bench {

constexpr int kMaxAreas = 255;

// The blocks of a user's data file and its TOC records, in bytes.
constexpr std::size_t kSavedGameBytes = 781;
constexpr std::size_t kBestTimesBytes = 46;
constexpr std::size_t kTocBytes = 1024;

inline const std::string kBigWorld = "GROSS";      // 255 areas, full top-ten lists
inline const std::string kBigUser = "SPIELER";     // data for GROSS and 999 other worlds
inline const std::string kBigUserPassword = "geheim";
inline const std::string kWorldPassword = "welt";

// An area the player can walk about in without winning: stable floor, the start at (5, 5), one
// box at (20, 20) and one target at (25, 20); `n` varies one cell so that the areas differ.
AreaGrid LimitArea(int n);

// Writes the directories welt/ and user/ below `dir` (made when missing).
void MakeLimits(const std::string& dir);

}  // namespace morvane::bench
