#pragma once
// Faults planted in the file layer: makes a chosen system call fail with a chosen errno. The
// faulting table of FileSystemCalls stands in front of the system's own; it counts every call by
// its kind, and a planted fault fires on the n-th call of its kind counted from the moment it was
// planted. Without planted faults nothing changes but the counters.
#include <cstddef>
#include <string_view>

namespace morvane {

enum class FileCall { Open, Create, Position, Read, Write, Size, Close, Delete, Rename, Sync, Lock, Truncate };
constexpr std::size_t kFileCallKinds = 12;

std::string_view FileCallName(FileCall call);

struct PlantedFault {
  FileCall call = FileCall::Open;
  int nth = 1;    // 1 = the next call of this kind
  int error = 0;  // errno the call reports
  // For Write: a disk that fills up during the write. The bytes that land inside the file as it is
  // reach it, and half of those that would make it longer; then the call fails.
  bool diskFull = false;
};

// Plants a fault; each fires once. Several may be planted at a time. Puts the faulting table in
// place if it is not yet.
void PlantFault(const PlantedFault& fault);
// Removes every planted fault and sets the counters to 0; puts the faulting table in place if it
// is not yet, so that the calls from now on are counted.
void ClearFaults();
// Calls of a kind since the last ClearFaults.
int FileCallCount(FileCall call);
// Whether every planted fault has fired.
bool AllFaultsFired();

}  // namespace morvane
