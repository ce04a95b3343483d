// The storage paths at the limits of the data model, on real files in a temporary directory: the
// world of 255 areas, the user with data for 1,000 worlds, directories of 1,000 users and worlds.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <vector>

#include "accounts/select_user.h"
#include "bench_dir.h"
#include "core/name_list.h"
#include "limits.h"
#include "platform/files.h"
#include "storage/end_on_failure.h"
#include "storage/fingerprints.h"
#include "storage/game_paths.h"
#include "storage/highscores.h"
#include "storage/name_lists.h"
#include "storage/remove_world_data.h"
#include "storage/user_files.h"
#include "storage/world_file.h"
#include "testing/headless.h"

namespace morvane::bench {
namespace {

namespace fs = std::filesystem;

// The limits directory, made once and storage's root from then on, with the big world and the big
// user open.
class Limits {
 public:
  static Limits& Get() {
    static Limits limits;
    return limits;
  }
  void OpenAll() {
    if (!WorldIsOpen() && !OpenWorld(kBigWorld)) std::abort();
    if (!UserFilesOpen() && !OpenUserFiles(kBigUser, false, kBigUserPassword)) std::abort();
  }
  // Puts the big user's files back as they were made (scattered: with the blocks area by area).
  void RestoreUser(bool scattered = false) {
    if (UserFilesOpen()) EndOnFailure(CloseUserFiles());
    const fs::path& from = scattered ? ScatteredBackup() : backup_;
    for (const char* ext : kUserExtensions) {
      fs::copy_file(from / (kBigUser + ext), dir_.Path() / "user" / (kBigUser + ext),
                    fs::copy_options::overwrite_existing);
    }
    OpenAll();
  }

 private:
  Limits() {
    MakeLimits(dir_.Path().string());
    UseRoot();
    backup_ = dir_.Path() / "backup";
    fs::create_directory(backup_);
    for (const char* ext : kUserExtensions)
      fs::copy_file(dir_.Path() / "user" / (kBigUser + ext), backup_ / (kBigUser + ext));
    OpenAll();
  }
  // The big user laid out area by area, made the first time it is asked for.
  const fs::path& ScatteredBackup() {
    if (scattered_.empty()) {
      const bool worldOpen = WorldIsOpen();
      if (worldOpen) EndOnFailure(CloseWorld());
      const fs::path made = dir_.Path() / "scattered";
      MakeScatteredBigUser(made.string());
      UseRoot();
      scattered_ = made / "user";
      if (worldOpen && !OpenWorld(kBigWorld)) std::abort();
    }
    return scattered_;
  }
  void UseRoot() {
    if (UseGameDirectory(dir_.Path().string()) != 0) std::abort();
  }
  BenchDir dir_;
  fs::path backup_;
  fs::path scattered_;
};

Limits& Open() {
  Limits& limits = Limits::Get();
  limits.OpenAll();
  return limits;
}

void BM_ReadArea255(benchmark::State& state) {
  Open();
  for (auto _ : state) benchmark::DoNotOptimize(EndOnFailure(ReadArea(255)));
}
BENCHMARK(BM_ReadArea255);

// The area editor's save of area 255, here with the content it already has.
void BM_WriteArea255(benchmark::State& state) {
  Open();
  const AreaGrid grid = EndOnFailure(ReadArea(255));
  for (auto _ : state) EndOnFailure(WriteArea(255, grid));
}
BENCHMARK(BM_WriteArea255);

void BM_AreaFingerprint255(benchmark::State& state) {
  Open();
  for (auto _ : state) benchmark::DoNotOptimize(EndOnFailure(AreaFingerprint(255)));
}
BENCHMARK(BM_AreaFingerprint255);

void BM_WorldPrefixFingerprint255(benchmark::State& state) {
  Open();
  for (auto _ : state) benchmark::DoNotOptimize(EndOnFailure(WorldPrefixFingerprint(255)));
}
BENCHMARK(BM_WorldPrefixFingerprint255)->Unit(benchmark::kMicrosecond);

// The main menu's test whether the big world's game (in area 255) can be continued.
void BM_HasSavedGameArea255(benchmark::State& state) {
  Open();
  if (!EndOnFailure(HasSavedGame(kBigWorld))) state.SkipWithError("the saved game does not pass the test");
  for (auto _ : state) benchmark::DoNotOptimize(EndOnFailure(HasSavedGame(kBigWorld)));
}
BENCHMARK(BM_HasSavedGameArea255)->Unit(benchmark::kMicrosecond);

void BM_WriteSavedGameArea255(benchmark::State& state) {
  Open();
  SavedState saved = EndOnFailure(ReadSavedGame(kBigWorld));
  for (auto _ : state) EndOnFailure(WriteSavedGame(kBigWorld, saved));
}
BENCHMARK(BM_WriteSavedGameArea255)->Unit(benchmark::kMicrosecond);

void BM_ReadAreaHighscores255(benchmark::State& state) {
  Open();
  for (auto _ : state) benchmark::DoNotOptimize(EndOnFailure(ReadAreaHighscores(255)));
}
BENCHMARK(BM_ReadAreaHighscores255);

void BM_ReadUserBestTimesOf1000Worlds(benchmark::State& state) {
  Open();
  for (auto _ : state) benchmark::DoNotOptimize(EndOnFailure(ReadUserBestTimes(kBigWorld, 255)));
}
BENCHMARK(BM_ReadUserBestTimesOf1000Worlds);

void BM_WriteUserBestTimesOf1000Worlds(benchmark::State& state) {
  Open();
  const UserBestTimes times = EndOnFailure(ReadUserBestTimes(kBigWorld, 255));
  for (auto _ : state) EndOnFailure(WriteUserBestTimes(kBigWorld, 255, times));
}
BENCHMARK(BM_WriteUserBestTimesOf1000Worlds);

void BM_FindWorldEntryOf1000(benchmark::State& state) {
  Open();
  for (auto _ : state) benchmark::DoNotOptimize(EndOnFailure(FindWorldEntry("W998")));
}
BENCHMARK(BM_FindWorldEntryOf1000);

// A name that sorts before all 1,000: every index record moves one place.
void BM_AddWorldEntryBefore1000(benchmark::State& state) {
  Limits& limits = Open();
  for (auto _ : state) {
    UserToc toc;
    benchmark::DoNotOptimize(EndOnFailure(AddWorldEntry("A", toc)));
    state.PauseTiming();
    limits.RestoreUser();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_AddWorldEntryBefore1000)->Unit(benchmark::kMillisecond)->Iterations(20);

// Listing names into one list again and again.
void ListAgain(benchmark::State& state, const std::function<void(NameList&)>& list) {
  Open();
  NameList names;
  for (auto _ : state) {
    list(names);
    benchmark::DoNotOptimize(NameCount(names));
  }
  DisposeNameList(names);
}

void BM_ListUsers1001(benchmark::State& state) { ListAgain(state, ListUsers); }
BENCHMARK(BM_ListUsers1001)->Unit(benchmark::kMicrosecond);

void BM_ListWorlds1001(benchmark::State& state) { ListAgain(state, ListWorlds); }
BENCHMARK(BM_ListWorlds1001)->Unit(benchmark::kMicrosecond);

void BM_ListUserWorlds1000(benchmark::State& state) {
  ListAgain(state, [](NameList& list) { EndOnFailure(ListUserWorlds(list)); });
}
BENCHMARK(BM_ListUserWorlds1000)->Unit(benchmark::kMicrosecond);

// Removing one world's data from the user with 1,000 worlds: the three files rebuilt without it
// (a saved game and 255 best-time blocks for each of the other 999 worlds).
void BM_RemoveWorldDataOf1000(benchmark::State& state) {
  Limits& limits = Open();
  for (auto _ : state) {
    if (!RemoveWorldData("W500", kBigUserPassword)) std::abort();
    state.PauseTiming();
    limits.RestoreUser();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_RemoveWorldDataOf1000)->Unit(benchmark::kMillisecond)->Iterations(10);

// The same with the blocks scattered area by area: 255,000 single blocks to gather.
void BM_RemoveWorldDataOf1000Scattered(benchmark::State& state) {
  Limits& limits = Open();
  for (auto _ : state) {
    state.PauseTiming();
    limits.RestoreUser(true);
    state.ResumeTiming();
    if (!RemoveWorldData("W500", kBigUserPassword)) std::abort();
  }
  limits.RestoreUser();  // for the benchmarks after this one
}
BENCHMARK(BM_RemoveWorldDataOf1000Scattered)->Unit(benchmark::kMillisecond)->Iterations(10);

// The user selection with 1,001 users, scrolled from the first name to the last and back: the
// time per key, on the headless screen.
void BM_SelectUserScrollPerKey(benchmark::State& state) {
  Open();
  constexpr int kKeys = 2 * 1000;
  for (auto _ : state) {
    Headless screen;
    screen.Tab();
    for (int i = 0; i < kKeys / 2; ++i) screen.Down();
    for (int i = 0; i < kKeys / 2; ++i) screen.Up();
    NameString user;
    RunHeadless([&] { SelectUser(user); });
  }
  state.SetItemsProcessed(state.iterations() * kKeys);
}
BENCHMARK(BM_SelectUserScrollPerKey)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace morvane::bench
