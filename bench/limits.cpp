#include "limits.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "storage/fingerprints.h"
#include "storage/highscores.h"
#include "storage/user_files.h"
#include "storage/world_file.h"

namespace morvane::bench {
namespace {

using Bytes = std::vector<std::uint8_t>;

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

void PutInt32(Bytes& out, std::int32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i)));
}

void PutText(Bytes& out, const std::string& text, std::size_t width) {
  out.push_back(static_cast<std::uint8_t>(text.size()));
  for (std::size_t i = 0; i < width; ++i) out.push_back(i < text.size() ? static_cast<std::uint8_t>(text[i]) : 0);
}

// A fingerprint that matches no area of these worlds' content: the data of the other worlds is
// there to be listed, copied and skipped.
void PutStaleFingerprint(Bytes& out, int seed) {
  out.push_back(25);
  for (int k = 0; k < 25; ++k) out.push_back(static_cast<std::uint8_t>((seed * 7 + k * 13) % 251));
}

void WriteFile(const std::filesystem::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    std::exit(1);
  }
}

Bytes PasswordBlock(const std::string& password) {
  Bytes block;
  PutText(block, password, 10);
  return block;
}

void MakeBigWorld(const std::filesystem::path& welt) {
  Bytes world = PasswordBlock(kWorldPassword);
  for (int n = 1; n <= kMaxAreas; ++n) {
    const AreaGrid grid = LimitArea(n);
    world.insert(world.end(), grid.cells.begin(), grid.cells.end());
  }
  WriteFile(welt / (kBigWorld + ".wlt"), world);
  WriteFile(welt / (kBigWorld + ".whs"), {});
}

// The big user's three files: the big world first, then W000..W998, in name order; per world a
// saved game and the best times of every area, one world's blocks after the other's.
void MakeBigUser(const std::filesystem::path& user) {
  std::vector<std::string> worlds = {kBigWorld};
  for (int i = 0; i < kLimitWorlds - 1; ++i) worlds.push_back(FillerWorld(i));
  std::sort(worlds.begin(), worlds.end());
  Bytes data = PasswordBlock(kBigUserPassword), toc, index;
  data.reserve(kPasswordBlockBytes + worlds.size() * (kSavedGameBytes + kMaxAreas * kBestTimesBytes));
  toc.reserve(worlds.size() * kTocBytes);
  for (std::size_t w = 0; w < worlds.size(); ++w) {
    const int seed = static_cast<int>(w);
    PutInt32(toc, static_cast<std::int32_t>(data.size()));
    const AreaGrid grid = LimitArea(seed % kMaxAreas + 1);
    data.insert(data.end(), grid.cells.begin(), grid.cells.end());
    data.push_back(static_cast<std::uint8_t>(seed % kMaxAreas + 1));
    PutInt32(data, 1000 + seed);
    PutStaleFingerprint(data, seed);
    for (int n = 1; n <= kMaxAreas; ++n) {
      PutInt32(toc, static_cast<std::int32_t>(data.size()));
      for (int t = 0; t < 5; ++t) PutInt32(data, 500 * (t + 1) + n);
      PutStaleFingerprint(data, seed + n);
    }
    PutText(index, worlds[w], 8);
    PutInt32(index, static_cast<std::int32_t>(w));
  }
  WriteFile(user / (kBigUser + ".usr"), data);
  WriteFile(user / (kBigUser + ".utc"), toc);
  WriteFile(user / (kBigUser + ".uin"), index);
}

// The big world's top-ten lists and the big user's saved game (in area 255) and best times of it
// get their true fingerprints through the storage operations themselves.
void FillBigWorldRecords() {
  if (!OpenWorld(kBigWorld) || !OpenUserFiles(kBigUser, false, kBigUserPassword)) {
    std::fprintf(stderr, "cannot open the big world or user\n");
    std::exit(1);
  }
  for (int n = 1; n <= kMaxAreas; ++n) {
    AreaHighscores list;
    for (std::size_t i = 0; i < list.size(); ++i) {
      list[i] = {FillerUser(static_cast<int>(i)), static_cast<Centiseconds>(1000 * (i + 1) + n)};
    }
    WriteAreaHighscores(static_cast<std::uint8_t>(n), list);
    WriteUserBestTimes(kBigWorld, static_cast<std::uint8_t>(n), {900 + n, 1900 + n, 2900 + n, 0, 0});
  }
  SavedState saved;
  saved.grid = LimitArea(kMaxAreas);
  saved.areaNumber = kMaxAreas;
  saved.time = 4321;
  WriteSavedGame(kBigWorld, saved);
  CloseUserFiles();
  CloseWorld();
}

void MakeFillers(const std::filesystem::path& welt, const std::filesystem::path& user) {
  const Bytes userData = PasswordBlock("pw");
  Bytes worldData = PasswordBlock(kWorldPassword);
  const AreaGrid area = LimitArea(1);
  worldData.insert(worldData.end(), area.cells.begin(), area.cells.end());
  for (int i = 0; i < kLimitUsers; ++i) {
    WriteFile(user / (FillerUser(i) + ".usr"), userData);
    WriteFile(user / (FillerUser(i) + ".utc"), {});
    WriteFile(user / (FillerUser(i) + ".uin"), {});
  }
  for (int i = 0; i < kLimitWorlds; ++i) {
    WriteFile(welt / (FillerWorld(i) + ".wlt"), worldData);
    WriteFile(welt / (FillerWorld(i) + ".whs"), {});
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
  const std::filesystem::path root = std::filesystem::absolute(dir);
  std::filesystem::create_directories(root / "welt");
  std::filesystem::create_directories(root / "user");
  MakeBigWorld(root / "welt");
  MakeBigUser(root / "user");
  MakeFillers(root / "welt", root / "user");
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(root);
  FillBigWorldRecords();
  std::filesystem::current_path(previous);
}

}  // namespace morvane::bench
