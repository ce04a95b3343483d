#include "limits.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "storage/end_on_failure.h"
#include "storage/game_paths.h"
#include "storage/highscores.h"
#include "storage/user_files.h"
#include "storage/world_areas.h"
#include "storage/world_file.h"
#include "tools/world_files.h"

namespace morvane::bench {
namespace {

constexpr int kLimitUsers = 1000;
constexpr int kLimitWorlds = 1000;

std::string Numbered(char letter, int i) {
  char text[8];
  std::snprintf(text, sizeof text, "%c%03d", letter, i % 1000);
  return text;
}
// Name of the i-th further user or world (0-based): U000..U999, W000..W999.
std::string FillerUser(int i) { return Numbered('U', i); }
std::string FillerWorld(int i) { return Numbered('W', i); }

void Require(bool done, const char* what) {
  if (done) return;
  std::fprintf(stderr, "cannot make %s\n", what);
  std::exit(1);
}

// The game directory `dir`, made when missing.
void MakeGameDirectory(const std::string& dir) {
  std::filesystem::create_directories(std::filesystem::path(dir) / kWorldDirectory);
  std::filesystem::create_directories(std::filesystem::path(dir) / kUserDirectory);
}

// The big world, with full top-ten lists, left open.
void MakeBigWorld() {
  std::vector<AreaGrid> areas;
  for (int n = 1; n <= kWorldAreasMax; ++n) areas.push_back(LimitArea(n));
  Require(static_cast<bool>(MakeWorld(kBigWorld, kWorldPassword, areas, true)), "the big world");
  Require(static_cast<bool>(OpenWorld(kBigWorld)), "the big world");
  for (int n = 1; n <= kWorldAreasMax; ++n) {
    AreaHighscores list;
    for (std::size_t i = 0; i < list.size(); ++i) {
      list[i] = {FillerUser(static_cast<int>(i)), static_cast<Centiseconds>(1000 * (i + 1) + n)};
    }
    EndOnFailure(WriteAreaHighscores(static_cast<std::uint8_t>(n), list));
  }
}

// The worlds of the big user in name order: the big world and W000..W998.
std::vector<std::string> BigUserWorlds() {
  std::vector<std::string> worlds = {kBigWorld};
  for (int i = 0; i < kLimitWorlds - 1; ++i) worlds.push_back(FillerWorld(i));
  std::sort(worlds.begin(), worlds.end());
  return worlds;
}

// The big world's saved game is in area 255; the other worlds' in one area each of their own.
void WriteSavedGameOf(const std::string& world, int seed) {
  SavedState saved;
  if (world == kBigWorld) {
    saved = {LimitArea(kWorldAreasMax), static_cast<std::uint8_t>(kWorldAreasMax), 4321};
  } else {
    const int area = seed % kWorldAreasMax + 1;
    saved = {LimitArea(area), static_cast<std::uint8_t>(area), 1000 + seed};
  }
  EndOnFailure(WriteSavedGame(world, saved));
}

void WriteBestTimesOf(const std::string& world, int n) {
  const UserBestTimes times = world == kBigWorld ? UserBestTimes{900 + n, 1900 + n, 2900 + n, 0, 0}
                                                 : UserBestTimes{500 + n, 1000 + n, 1500 + n, 2000 + n, 2500 + n};
  EndOnFailure(WriteUserBestTimes(world, static_cast<std::uint8_t>(n), times));
}

// The big user's files, with the big world open: a saved game and the best times of every area for
// each world, world after world (or area by area when scattered).
void MakeBigUser(bool scattered) {
  Require(static_cast<bool>(OpenUserFiles(kBigUser, true, kBigUserPassword)), "the big user");
  const std::vector<std::string> worlds = BigUserWorlds();
  if (scattered) {
    for (std::size_t w = 0; w < worlds.size(); ++w) WriteSavedGameOf(worlds[w], static_cast<int>(w));
    for (int n = 1; n <= kWorldAreasMax; ++n) {
      for (const std::string& world : worlds) WriteBestTimesOf(world, n);
    }
  } else {
    for (std::size_t w = 0; w < worlds.size(); ++w) {
      WriteSavedGameOf(worlds[w], static_cast<int>(w));
      for (int n = 1; n <= kWorldAreasMax; ++n) WriteBestTimesOf(worlds[w], n);
    }
  }
  EndOnFailure(CloseUserFiles());
}

void MakeFillers() {
  for (int i = 0; i < kLimitUsers; ++i) {
    Require(static_cast<bool>(OpenUserFiles(FillerUser(i), true, "pw")), "a further user");
    EndOnFailure(CloseUserFiles());
  }
  for (int i = 0; i < kLimitWorlds; ++i) {
    Require(static_cast<bool>(MakeWorld(FillerWorld(i), kWorldPassword, {LimitArea(1)}, true)), "a further world");
  }
}

}  // namespace

AreaGrid LimitArea(int n) {
  AreaGrid grid;
  grid.cells.fill(MakeCell(terrain::Floor, kind::Stable));
  grid.At(5, 5) = MakeCell(terrain::Start, kind::Stable);
  grid.At(20, 20) = MakeCell(terrain::Box, kind::Stable);
  grid.At(25, 20) = MakeCell(terrain::Floor, kind::Target);
  grid.At(1 + n % kAreaColumns, 25) = MakeCell(terrain::Wall, kind::Stable);
  return grid;
}

void MakeLimits(const std::string& dir) {
  MakeGameDirectory(dir);
  InGameDirectory in(dir);
  MakeBigWorld();
  MakeBigUser(false);
  EndOnFailure(CloseWorld());
  MakeFillers();
}

void MakeScatteredBigUser(const std::string& dir) {
  MakeGameDirectory(dir);
  InGameDirectory in(dir);
  MakeBigWorld();
  MakeBigUser(true);
  EndOnFailure(CloseWorld());
}

}  // namespace morvane::bench
