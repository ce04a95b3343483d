/*
 * Carries out the solver's command-line tasks and returns their exit status, 2 for wrong arguments
 * and 1 for a failure. WriteLevels puts a set of levels into one file and, except for the small
 * set, a way to win each into a second one, a line per level. Once the levels are a world,
 * CheckKeys replays these lines against its areas in order. SolveOneArea searches a single area
 * and replays its own answer.
 */
#include "solver_runs.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "hard_levels.h"
#include "medium_levels.h"
#include "solver/solver.h"
#include "solver_levels.h"
#include "tools/sample_world.h"
#include "tools/world_files.h"

namespace morvane::bench {
namespace {

// The generated small set of the benchmarks (BM_SolveClassicLevels).
constexpr int kSmallLevels = 120;
// Must equal kClassicSeed in solver_bench.cpp, as kSmallLevels must equal kClassicLevels there,
// for this to be the set the benchmark solves.
constexpr std::uint32_t kSmallSeed = 19;

using Keys = decltype(SolveResult{}.keys);

bool ReadAreas(const std::string& dir, const std::string& world, std::vector<AreaGrid>& areas) {
  FileResult<std::vector<AreaGrid>> read = ReadWorldAreasIn(dir, world);
  if (!read.outcome) {
    std::fprintf(stderr, "morvane_bench: %s\n", OutcomeText(read.outcome, world, dir + "/").c_str());
    return false;
  }
  areas = std::move(read.value);
  return true;
}

// User and system time of the whole process so far, so only the difference of two calls measures a
// search.
double CpuSeconds() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

const char* OutcomeName(SolveOutcome o) {
  switch (o) {
    case SolveOutcome::Fewest: return "fewest";
    case SolveOutcome::Solved: return "solved";
    case SolveOutcome::NoSolution: return "no-solution";
    case SolveOutcome::Undecided: return "undecided";
  }
  return "";
}

}  // namespace

int WriteLevels(int argc, char** argv) {
  const std::string set = argc >= 3 ? argv[2] : "";
  std::vector<int> indices;
  std::string file;
  if ((set == "hard" || set == "medium" || set == "small") && argc == 4) {
    file = argv[3];
    if (set == "hard") indices = HardSetIndices();
    if (set == "medium") {
      for (int i = 0; i < kMediumLevels; ++i) indices.push_back(i);
    }
  } else if (set == "candidates" && argc == 6) {
    // FIRST 100 and COUNT 5 give candidates 100 to 104; a COUNT that is 0 or no number gives none
    // and leaves both files empty.
    const int first = std::atoi(argv[3]), count = std::atoi(argv[4]);
    for (int i = first; i < first + count; ++i) indices.push_back(i);
    file = argv[5];
  } else {
    std::fprintf(stderr,
                 "usage: %s --write-levels hard FILE | medium FILE | small FILE | candidates FIRST COUNT FILE\n",
                 argv[0]);
    return 2;
  }
  std::ofstream out(file, std::ios::binary);
  if (set == "small") {
    out << ClassicLevelsText(kSmallLevels, kSmallSeed);
    return out.good() ? 0 : 1;
  }
  // Line n of this file belongs to the n-th level written, whatever its index, which is the
  // pairing CheckKeys relies on.
  std::ofstream keys(file + ".keys", std::ios::binary);
  for (int index : indices) {
    const HardLevel level = set == "medium" ? MediumLevel(kMediumSeed, index) : HardCandidate(kHardSeed, index);
    out << (set == "medium" ? "; level " : "; candidate ") << index << ", " << level.boxes << " boxes, " << level.width
        << " x " << level.height << "\n"
        << level.text << "\n";
    keys << level.keys << "\n";
  }
  return out.good() && keys.good() ? 0 : 1;
}

int CheckKeys(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s --check-keys DIR WORLD KEYSFILE\n", argv[0]);
    return 2;
  }
  std::vector<AreaGrid> areas;
  if (!ReadAreas(argv[2], argv[3], areas)) return 1;
  std::ifstream in(argv[4], std::ios::binary);
  std::string line;
  std::size_t n = 0, wrong = 0;
  while (std::getline(in, line)) {
    ++n;
    Keys keys;
    // The order matters: the first test keeps areas[n - 1] in range, and KeysWin gets only keys
    // that were parsed. A surplus line counts as wrong.
    if (n > areas.size() || !ParseKeys(line, keys) || !KeysWin(areas[n - 1], keys)) {
      std::printf("area %zu: the kept way does NOT win\n", n);
      ++wrong;
    }
  }
  // Too few lines fail as well, even when each of them wins; an empty line counts as a way.
  if (n != areas.size()) {
    std::printf("%zu ways for %zu areas\n", n, areas.size());
    return 1;
  }
  std::printf("%zu of %zu kept ways win at their last key\n", n - wrong, n);
  return wrong == 0 ? 0 : 1;
}

int SolveOneArea(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: %s --solve-area DIR WORLD AREA SECONDS\n", argv[0]);
    return 2;
  }
  std::vector<AreaGrid> areas;
  if (!ReadAreas(argv[2], argv[3], areas)) return 1;
  const int n = std::atoi(argv[4]);
  // atoi gives 0 for text that is no number, so this catches it too.
  if (n < 1 || n > static_cast<int>(areas.size())) {
    std::fprintf(stderr, "morvane_bench: no area %s\n", argv[4]);
    return 1;
  }
  SolveLimits limits;
  limits.seconds = std::atof(argv[5]);
  const double cpuBefore = CpuSeconds();
  const auto begin = std::chrono::steady_clock::now();
  const SolveResult r = SolveArea(areas[static_cast<std::size_t>(n - 1)], limits);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  const double cpu = CpuSeconds() - cpuBefore;
  const bool answer = r.outcome == SolveOutcome::Fewest || r.outcome == SolveOutcome::Solved;
  // Plays the found keys on the area itself, as a check on the search's answer.
  const bool wins = answer && KeysWin(areas[static_cast<std::size_t>(n - 1)], r.keys);
  std::printf(
      "outcome %s\nkeys %zu\nstates %llu\npeak_bytes %llu\nseconds %.4f\ncpu_seconds %.4f\nreplay %s\nsolution %s\n",
      OutcomeName(r.outcome), r.keys.size(), static_cast<unsigned long long>(r.states),
      static_cast<unsigned long long>(r.peakBytes), seconds, cpu,
      !answer ? "-"
      : wins  ? "won"
              : "LOST",
      KeysText(r.keys).c_str());
  // Status 3 is kept for an answer that fails its replay; no solution and undecided are valid
  // results and end with 0.
  return answer && !wins ? 3 : 0;
}

}  // namespace morvane::bench
