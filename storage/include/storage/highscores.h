#pragma once
// The top-ten list of an area (world highscore file) and a user's five best times of an area.
#include <array>
#include <cstdint>
#include <functional>

#include "core/centiseconds.h"
#include "core/names.h"
#include "storage/outcome.h"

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
// Every operation returns what happened, as those of the world file do (storage/world_file.h).
FileResult<AreaHighscores> ReadAreaHighscores(std::uint8_t n);
FileOutcome WriteAreaHighscores(std::uint8_t n, const AreaHighscores& entries);
FileResult<UserBestTimes> ReadUserBestTimes(const NameString& world, std::uint8_t n);
FileOutcome WriteUserBestTimes(const NameString& world, std::uint8_t n, const UserBestTimes& times);

// Read, change and write back in one step under the lock of the files, so that another instance
// of the program in the same directory cannot write the list in between and lose its entry: the
// change sees the list as it is on disk at this moment (and is not called when it cannot be read).
FileOutcome UpdateAreaHighscores(std::uint8_t n, const std::function<void(AreaHighscores&)>& change);
FileOutcome UpdateUserBestTimes(const NameString& world, std::uint8_t n,
                                const std::function<void(UserBestTimes&)>& change);

}  // namespace morvane
