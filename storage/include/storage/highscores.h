#pragma once
// The top-ten list of an area (world highscore file) and a user's five best times of an area.
#include <array>
#include <cstdint>
#include <functional>

#include "core/centiseconds.h"
#include "core/names.h"

namespace morvane {

struct HighscoreEntry {
  NameString name;  // empty with time 0: an empty place
  Centiseconds time = 0;
  friend bool operator==(const HighscoreEntry&, const HighscoreEntry&) = default;
};

using AreaHighscores = std::array<HighscoreEntry, 10>;
using UserBestTimes = std::array<Centiseconds, 5>;

// A list reads as its entered times (above 0) in the order they stand, closed up, then the empty
// places; a time of 0 or below takes no place. A missing or stale list reads as empty places only.
AreaHighscores ReadAreaHighscores(std::uint8_t n);
void WriteAreaHighscores(std::uint8_t n, const AreaHighscores& entries);
UserBestTimes ReadUserBestTimes(const NameString& world, std::uint8_t n);
void WriteUserBestTimes(const NameString& world, std::uint8_t n, const UserBestTimes& times);

// Read, change and write back in one step under the lock of the files, so that another instance
// of the program in the same directory cannot write the list in between and lose its entry: the
// change sees the list as it is on disk at this moment.
void UpdateAreaHighscores(std::uint8_t n, const std::function<void(AreaHighscores&)>& change);
void UpdateUserBestTimes(const NameString& world, std::uint8_t n, const std::function<void(UserBestTimes&)>& change);

}  // namespace morvane
