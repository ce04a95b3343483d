#pragma once
// What a caller must keep to and nothing else enforces (a cell inside the field, a buffer within
// its capacity): checked in test and debug builds, where a broken rule ends the program at once
// with the place and the condition, so that the fault shows where it is made. A release build
// (NDEBUG) checks nothing and evaluates nothing.
#include <cstdio>
#include <cstdlib>

namespace morvane {

[[noreturn]] inline void CheckFailed(const char* condition, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, condition);
  std::abort();
}

}  // namespace morvane

#ifdef NDEBUG
#define MORVANE_CHECK(condition) static_cast<void>(sizeof(condition))
#else
#define MORVANE_CHECK(condition) \
  ((condition) ? static_cast<void>(0) : ::morvane::CheckFailed(#condition, __FILE__, __LINE__))
#endif
