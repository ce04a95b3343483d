#pragma once
// The game's one way to end on a failed storage operation. A failed read, write or lock of the
// game's own files leaves nothing the game could go on with: its call sites pass the outcome here,
// which ends the program as the abnormal end ("Runtime error N at FILE:LINE.", status N), naming
// the place in storage where the failure arose. Storage itself never calls it, nor do the tools,
// which report every failure in their own words.
#include <utility>

#include "platform/process.h"
#include "storage/outcome.h"

namespace morvane {

// Nothing when the operation went through; else the abnormal end with the outcome's error number.
inline void EndOnFailure(const FileOutcome& outcome) {
  if (!outcome) AbnormalEnd(outcome.code, outcome.site.file_name(), outcome.site.line());
}

// The value of an operation that went through; else the abnormal end.
template <typename T>
T EndOnFailure(FileResult<T> result) {
  EndOnFailure(result.outcome);
  return std::move(result.value);
}

}  // namespace morvane
