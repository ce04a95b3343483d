#pragma once
// A test seam in the file layer: makes a chosen system call fail with a chosen errno. Every call
// of the file layer goes through one counting point per kind; a planted fault fires on the n-th
// call of its kind counted from the moment it was planted. Without planted faults nothing changes
// but the counters.
#include <cstddef>
#include <string_view>

namespace morvane {

enum class FileCall { Open, Create, Position, Read, Write, Size, Close, Delete, Rename, Sync, Lock, Truncate };
constexpr std::size_t kFileCallKinds = 12;

std::string_view FileCallName(FileCall call);

struct PlantedFault {
  FileCall call = FileCall::Open;
  int nth = 1;     // 1 = the next call of this kind
  int error = 0;   // errno the call reports
  // For Write: a disk that fills up during the write. The bytes that land inside the file as it is
  // reach it, and half of those that would make it longer; then the call fails.
  bool diskFull = false;
};

// Plants a fault; each fires once. Several may be planted at a time.
void PlantFault(const PlantedFault& fault);
// Removes every planted fault and sets the counters to 0.
void ClearFaults();
// Calls of a kind since the last ClearFaults.
int FileCallCount(FileCall call);
// Whether every planted fault has fired.
bool AllFaultsFired();

namespace fault_injection {
// Used by the file layer: counts one call of the kind and gives the errno it must fail with (0 for
// none). `diskFull` is set for a write that is to reach the file in part.
int Take(FileCall call, bool* diskFull = nullptr);
}  // namespace fault_injection

}  // namespace morvane
