/*
 * Counts file calls by kind and makes chosen ones fail: planted faults wait in a shared list until
 * Take, told of each call, reaches their count and returns their error.
 */
#include "platform/fault_injection.h"

#include <array>
#include <vector>

namespace morvane {
namespace {

struct Planted {
  PlantedFault fault;
  int at = 0;  // the count of its kind at which it fires
  bool fired = false;
};

std::array<int, kFileCallKinds> gCounts{};
std::vector<Planted> gPlanted;

std::size_t Index(FileCall call) { return static_cast<std::size_t>(call); }

}  // namespace

std::string_view FileCallName(FileCall call) {
  // Indexed by the value of FileCall, so the order here must follow the enum.
  static constexpr std::array<std::string_view, kFileCallKinds> kNames = {
      "open", "create", "position", "read", "write", "size", "close", "delete", "rename", "sync", "lock", "truncate"};
  return kNames[Index(call)];
}

void PlantFault(const PlantedFault& fault) {
  // Counted from now: after 3 reads, nth 2 fires at read 5; nth below 1 means the next call.
  gPlanted.push_back({fault, gCounts[Index(fault.call)] + (fault.nth < 1 ? 1 : fault.nth), false});
}

void ClearFaults() {
  gPlanted.clear();
  gCounts.fill(0);
}

int FileCallCount(FileCall call) { return gCounts[Index(call)]; }

bool AllFaultsFired() {
  for (const Planted& p : gPlanted) {
    if (!p.fired) return false;
  }
  return true;
}

int fault_injection::Take(FileCall call, bool* diskFull) {
  const int count = ++gCounts[Index(call)];
  for (Planted& p : gPlanted) {
    if (p.fired || p.fault.call != call || p.at != count) continue;
    p.fired = true;
    if (diskFull != nullptr) *diskFull = p.fault.diskFull;
    // Of two faults due at the same call, only the one planted first fires; *diskFull is written
    // only here.
    return p.fault.error;
  }
  return 0;
}

}  // namespace morvane
