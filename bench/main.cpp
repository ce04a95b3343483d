/*
 * Hands the command line to one of five side tasks when the first argument names it, and otherwise
 * to the benchmark library, which runs the registered benchmarks.
 */
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

#include "idle_floor.h"
#include "limits.h"
#include "solver_runs.h"

int main(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], "--make-limits") == 0) {
    if (argc != 3) {
      std::fprintf(stderr, "usage: %s --make-limits DIR\n", argv[0]);
      return 2;
    }
    morvane::bench::MakeLimits(argv[2]);
    return 0;
  }
  // With further arguments this test fails, and the library gets the option, rejects it as
  // unrecognized and the program ends with 1.
  if (argc == 2 && std::strcmp(argv[1], "--idle-floor") == 0) return morvane::bench::RunIdleFloor();
  if (argc >= 2 && std::strcmp(argv[1], "--write-levels") == 0) return morvane::bench::WriteLevels(argc, argv);
  if (argc >= 2 && std::strcmp(argv[1], "--check-keys") == 0) return morvane::bench::CheckKeys(argc, argv);
  if (argc >= 2 && std::strcmp(argv[1], "--solve-area") == 0) return morvane::bench::SolveOneArea(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
