// The solver: every sample area, a set of generated classic pushing levels imported as
// morvane-import imports them, and areas where carrying, unstable ground and lava all matter.
// Each search runs on one core; `peak_MB` is the most memory one search held for its states,
// `max_rss_MB` the most the benchmark process held so far.
// MORVANE_BENCH_VERBOSE=1 prints one line per area on standard error.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "solver/solver.h"
#include "solver_levels.h"
#include "tools/sample_world.h"

namespace morvane::bench {
namespace {

constexpr int kClassicLevels = 120;
constexpr std::uint32_t kClassicSeed = 19;
constexpr int kMixedAreas = 40;
constexpr std::uint32_t kMixedSeed = 1919;
constexpr std::uint32_t kCrowdedSeed = 162;

const SampleWorld& Samples() {
  static const SampleWorld world = [] {
    std::ifstream in(MORVANE_SAMPLE_TEXTS "/MORVANE.txt", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    SampleWorld w;
    std::string error;
    if (!ParseSampleWorld(text.str(), w, error)) std::abort();
    return w;
  }();
  return world;
}

bool Verbose() {
  const char* v = std::getenv("MORVANE_BENCH_VERBOSE");
  return v != nullptr && *v != '\0' && *v != '0';
}

const char* Name(SolveOutcome o) {
  switch (o) {
    case SolveOutcome::Fewest: return "fewest";
    case SolveOutcome::Solved: return "solved";
    case SolveOutcome::NoSolution: return "no solution";
    case SolveOutcome::Undecided: return "undecided";
  }
  return "";
}

void BM_SolveSampleArea(benchmark::State& state) {
  const AreaGrid& grid = Samples().areas[static_cast<std::size_t>(state.range(0) - 1)].grid;
  SolveResult r;
  std::uint64_t states = 0;
  for (auto _ : state) {
    r = SolveArea(grid, SolveLimits{});
    states += r.states;
  }
  state.counters["keys"] = static_cast<double>(r.keys.size());
  state.counters["fewest"] = r.outcome == SolveOutcome::Fewest;
  state.counters["states"] = static_cast<double>(r.states);
  state.counters["states_per_s"] = benchmark::Counter(static_cast<double>(states), benchmark::Counter::kIsRate);
  state.counters["peak_MB"] = static_cast<double>(r.peakBytes) / (1 << 20);
}
BENCHMARK(BM_SolveSampleArea)->DenseRange(1, 16)->Unit(benchmark::kMillisecond);

// Solves every area once with `seconds` each and reports how many were solved, proved, and the
// slowest and largest search.
void SolveAll(benchmark::State& state, const std::vector<AreaGrid>& areas, const char* label) {
  const double seconds = static_cast<double>(state.range(0));
  for (auto _ : state) {
    int fewest = 0, solved = 0, none = 0;
    double slowest = 0, total = 0, over = 0;
    std::uint64_t states = 0, peak = 0;
    std::vector<double> times;
    for (std::size_t i = 0; i < areas.size(); ++i) {
      SolveLimits limits;
      limits.seconds = seconds;
      const auto begin = std::chrono::steady_clock::now();
      const SolveResult r = SolveArea(areas[i], limits);
      const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
      fewest += r.outcome == SolveOutcome::Fewest;
      solved += r.outcome == SolveOutcome::Fewest || r.outcome == SolveOutcome::Solved;
      none += r.outcome == SolveOutcome::NoSolution;
      slowest = std::max(slowest, t);
      over = std::max(over, t - seconds);
      total += t;
      times.push_back(t);
      states += r.states;
      peak = std::max(peak, r.peakBytes);
      if (Verbose()) {
        std::fprintf(stderr, "%s %zu: %s, %zu keys, %llu states, %.3f s, %.1f MB\n", label, i + 1, Name(r.outcome),
                     r.keys.size(), static_cast<unsigned long long>(r.states), t,
                     static_cast<double>(r.peakBytes) / (1 << 20));
      }
    }
    std::sort(times.begin(), times.end());
    const double n = static_cast<double>(areas.size());
    state.counters["areas"] = n;
    state.counters["solved_pct"] = 100.0 * solved / n;
    state.counters["fewest_pct"] = 100.0 * fewest / n;
    state.counters["no_solution"] = none;
    state.counters["median_s"] = times[times.size() / 2];
    state.counters["slowest_s"] = slowest;
    state.counters["overrun_s"] = over;  // the most a search took past its limit
    state.counters["states_per_s"] = static_cast<double>(states) / total;
    state.counters["peak_MB"] = static_cast<double>(peak) / (1 << 20);
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    state.counters["max_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024;
  }
}

void BM_SolveClassicLevels(benchmark::State& state) {
  static const std::vector<AreaGrid> levels = ImportedClassicLevels(kClassicLevels, kClassicSeed);
  SolveAll(state, levels, "classic");
}
BENCHMARK(BM_SolveClassicLevels)->Arg(1)->Arg(10)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_SolveMixedAreas(benchmark::State& state) {
  static const std::vector<AreaGrid> areas = MixedAreas(kMixedAreas, kMixedSeed);
  SolveAll(state, areas, "mixed");
}
BENCHMARK(BM_SolveMixedAreas)->Arg(10)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// The time limit on areas crowded with boxes (CrowdedAreas): the wall time of SolveArea with a
// limit of range(1) milliseconds on crowded area range(0), and by how much it passed the limit.
void BM_SolveCrowdedWithinLimit(benchmark::State& state) {
  static const std::vector<AreaGrid> areas = CrowdedAreas(kCrowdedSeed);
  const AreaGrid& grid = areas[static_cast<std::size_t>(state.range(0))];
  SolveLimits limits;
  limits.seconds = static_cast<double>(state.range(1)) / 1000;
  double over = 0;
  SolveResult r;
  for (auto _ : state) {
    const auto begin = std::chrono::steady_clock::now();
    r = SolveArea(grid, limits);
    const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    over = std::max(over, t - limits.seconds);
    if (Verbose()) {
      std::fprintf(stderr, "crowded %lld, %.1f s: %s, %zu keys, %llu states, %.3f s, %.1f MB\n",
                   static_cast<long long>(state.range(0)), limits.seconds, Name(r.outcome), r.keys.size(),
                   static_cast<unsigned long long>(r.states), t, static_cast<double>(r.peakBytes) / (1 << 20));
    }
  }
  state.counters["boxes_off_target"] = CountBoxesOffTarget(grid);
  state.counters["overrun_s"] = over;
  state.counters["states"] = static_cast<double>(r.states);
}
BENCHMARK(BM_SolveCrowdedWithinLimit)
    ->ArgsProduct({{0, 1}, {300, 1000}})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace morvane::bench
