#pragma once
// Pieces shared by the platform's own sources.
#include <string>

namespace morvane::internal {

// Thrown instead of ending the process while RunHeadless runs.
struct ProgramExit {
  int status;
};
struct ScriptExhausted {};

void SetUnwindOnExit(bool on);
void ClearPendingKeys();

}  // namespace morvane::internal
