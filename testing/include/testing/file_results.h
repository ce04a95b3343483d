#pragma once
// Storage's outcomes in tests: printed readably, and the value of an operation that has to go
// through. For the tests of the libraries that stand on storage (they see its headers).
#include <gtest/gtest.h>

#include <ostream>
#include <utility>

#include "storage/outcome.h"

namespace morvane {

inline void PrintTo(const FileOutcome& outcome, std::ostream* os) {
  *os << "{end " << static_cast<int>(outcome.end) << ", file " << static_cast<int>(outcome.file) << ", code "
      << outcome.code << (outcome.fatal ? ", fatal" : "") << ", at " << outcome.site.file_name() << ":"
      << outcome.site.line() << "}";
}

namespace testing {

// The value of an operation that has to go through; a failure fails the test at the caller's line
// (the value is then default-made).
template <typename T>
T ValueOf(FileResult<T> result, CallSite where = CallSite::Here()) {
  if (!result.outcome) ADD_FAILURE_AT(where.file_name(), where.line()) << ::testing::PrintToString(result.outcome);
  return std::move(result.value);
}

}  // namespace testing
}  // namespace morvane
