// morvane-solve [--dir DIR] [--seconds S] [--memory MB] WORLD [AREA...]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "rules/name_filters.h"
#include "solver/solver.h"
#include "storage/world_areas.h"
#include "tools/world_files.h"

namespace {

constexpr const char* kUsage =
    "usage: morvane-solve [--dir DIR] [--seconds S] [--memory MB] WORLD [AREA...]\n"
    "Solves the areas AREA... (all when none is given) of the world WORLD in DIR/welt (DIR: the\n"
    "current directory) with the fewest keys, or finds that an area has no solution. S: the\n"
    "seconds one area may take (default 60); MB: the memory one search may take (default 900).\n"
    "0 or inf: no limit.\n"
    "Exit status: 0 every area solved; 1 the world cannot be read, or has no such area; 2 a wrong\n"
    "command line; 3 an area undecided within the limits (and none without a solution); 4 an area\n"
    "has no solution.\n";

// The exit statuses promised in the usage text, so the numbers must stay in step with it.
enum Status { kSolved = 0, kError = 1, kUsageError = 2, kUndecided = 3, kNoSolution = 4 };

// The whole text must be a number: "12x" leaves `end` at the x and fails. strtod also reads "inf",
// which passes, while "nan" and negative numbers fail the last comparison. `value` is overwritten
// even on failure.
bool Number(const std::string& text, double& value) {
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  return !text.empty() && *end == '\0' && value >= 0;
}

// Three digits at most keep std::stoi from overflowing and throwing. "007" is 7; "0" passes here
// and is refused by the range check in main.
bool AreaNumber(const std::string& text, int& n) {
  if (text.empty() || text.size() > 3 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  n = std::stoi(text);
  return true;
}

std::string Keys(std::size_t n) { return std::to_string(n) + (n == 1 ? " key" : " keys"); }

// Megabytes as the solver's bytes: 0, and anything past what 64 bits count (infinity among them),
// is no limit; any other amount at least one byte.
std::uint64_t MemoryBytes(double megabytes) {
  const double bytes = megabytes * 1024 * 1024;
  // The negated comparison also catches NaN. The constant rounds to 2 to the power 64 as a double,
  // and converting a value that large to 64 bits would be undefined. The default 900 gives
  // 943718400 bytes.
  if (megabytes == 0 || !(bytes < 18446744073709551615.0)) return 0;
  // A tiny amount such as 0.0000001 MB would truncate to 0, which means no limit, so it is raised
  // to 1.
  return std::max<std::uint64_t>(1, static_cast<std::uint64_t>(bytes));
}

}  // namespace

int main(int argc, char** argv) {
  std::string dir = ".";
  double seconds = 60, megabytes = 900;
  int i = 1;
  for (; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return kSolved;
    }
    if ((arg == "--dir" || arg == "--seconds" || arg == "--memory") && i + 1 < argc) {
      const std::string value = argv[++i];
      if (arg == "--dir") {
        // The conditional picks the variable itself, so Number writes straight into `seconds` or
        // `megabytes`.
        dir = value;
      } else if (!Number(value, arg == "--seconds" ? seconds : megabytes)) {
        std::cerr << "morvane-solve: " << arg << " needs a number, not \"" << value << "\"\n" << kUsage;
        return kUsageError;
      }
    } else if (arg == "--") {
      ++i;
      break;
    } else if (arg.size() > 1 && arg[0] == '-') {
      std::cerr << kUsage;
      return kUsageError;
    } else {
      break;
    }
  }
  if (i >= argc) {
    std::cerr << kUsage;
    return kUsageError;
  }
  const std::string world = argv[i++];
  // Areas are solved in the order given, and a number given twice is solved twice.
  std::vector<int> wanted;
  for (; i < argc; ++i) {
    int n = 0;
    if (!AreaNumber(argv[i], n)) {
      std::cerr << "morvane-solve: \"" << argv[i] << "\" is no area number\n" << kUsage;
      return kUsageError;
    }
    wanted.push_back(n);
  }
  if (!morvane::IsWorldName(world)) {
    std::cerr << "morvane-solve: \"" << world << "\" is no world name (1 to 8 digits, capitals, _ or ~)\n";
    return kError;
  }

  // Everything is read, and the world closed, before the first search.
  const morvane::FileResult<std::vector<morvane::AreaGrid>> read = morvane::ReadWorldAreasIn(dir, world);
  if (!read.outcome) {
    std::cerr << "morvane-solve: " << morvane::OutcomeText(read.outcome, world, dir + "/") << "\n";
    return kError;
  }
  const std::vector<morvane::AreaGrid>& areas = read.value;
  // With no AREA given, all are taken, numbered from 1. A world without areas leaves the list
  // empty, and the program ends with status 0 and no output.
  if (wanted.empty()) {
    for (std::size_t n = 1; n <= areas.size(); ++n) wanted.push_back(static_cast<int>(n));
  }
  // All numbers are checked before the first search, so a wrong one at the end of the list does
  // not surface after minutes of solving.
  for (int n : wanted) {
    if (n < 1 || n > static_cast<int>(areas.size())) {
      std::cerr << "morvane-solve: world " << world << " has " << areas.size() << " areas, no area " << n << "\n";
      return kError;
    }
  }

  // Progress goes to standard error, and only when that is a terminal; results on standard output
  // can be redirected without it.
  const bool terminal = ::isatty(STDERR_FILENO) != 0;
  int status = kSolved;
  for (int n : wanted) {
    morvane::SolveLimits limits;
    limits.seconds = seconds;
    limits.memoryBytes = MemoryBytes(megabytes);
    // Taken anew for each area. The progress callback holds references to this, `n` and `shown`,
    // which all live until the end of this round of the loop.
    const auto begin = std::chrono::steady_clock::now();
    bool shown = false;
    if (terminal) {
      limits.progress = [&](std::uint64_t states) {
        const auto elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        // Nothing is shown during the first second, so quick areas cause no flicker.
        if (elapsed < 1) return;
        std::fprintf(stderr, "\rArea %d: %llu states, %.0f s ", n, static_cast<unsigned long long>(states), elapsed);
        std::fflush(stderr);
        shown = true;
      };
    }
    const morvane::SolveResult r = morvane::SolveArea(areas[static_cast<std::size_t>(n - 1)], limits);
    // Returns to the line's start and erases it, so the result does not land behind leftover
    // progress text.
    if (shown) {
      std::fputs("\r\033[K", stderr);
      std::fflush(stderr);
    }
    std::cout << "Area " << n << ": ";
    // Only the Fewest outcome is printed with the claim that no shorter solution exists; neither
    // solved case changes the status.
    switch (r.outcome) {
      case morvane::SolveOutcome::Fewest:
        std::cout << Keys(r.keys.size()) << " (fewest): " << morvane::KeysText(r.keys) << "\n";
        break;
      case morvane::SolveOutcome::Solved:
        std::cout << Keys(r.keys.size()) << ": " << morvane::KeysText(r.keys) << "\n";
        break;
      case morvane::SolveOutcome::NoSolution:
        std::cout << "no solution\n";
        status = kNoSolution;
        break;
      case morvane::SolveOutcome::Undecided:
        std::cout << "undecided after " << r.states << " states\n";
        // An area without a solution outranks an undecided one, whatever the order: undecided, no
        // solution, undecided gives 3, 4, 4.
        if (status != kNoSolution) status = kUndecided;
        break;
    }
    // Shows each result before the next search, which may run for a long time.
    std::cout.flush();
  }
  return status;
}
