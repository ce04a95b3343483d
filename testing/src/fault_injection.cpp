#include "testing/fault_injection.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <vector>

#include "platform/system_calls.h"

namespace morvane {
namespace {

struct Planted {
  PlantedFault fault;
  int at = 0;  // the count of its kind at which it fires
  bool fired = false;
};

std::array<int, kFileCallKinds> gCounts{};
std::vector<Planted> gPlanted;
FileSystemCalls gUnder{};  // the table the faulting one stands in front of
bool gInstalled = false;

std::size_t Index(FileCall call) { return static_cast<std::size_t>(call); }

// Counts one call of the kind and gives the errno it must fail with (0 for none). `diskFull` is
// set for a write that is to reach the file in part.
int Take(FileCall call, bool* diskFull = nullptr) {
  const int count = ++gCounts[Index(call)];
  for (Planted& p : gPlanted) {
    if (p.fired || p.fault.call != call || p.at != count) continue;
    p.fired = true;
    if (diskFull != nullptr) *diskFull = p.fault.diskFull;
    return p.fault.error;
  }
  return 0;
}

int Open(const std::string& path, int flags, int& fd) {
  fd = -1;
  if (int err = Take((flags & O_CREAT) != 0 ? FileCall::Create : FileCall::Open)) return err;
  return gUnder.open(path, flags, fd);
}

int Position(int fd, std::int64_t offset) {
  if (int err = Take(FileCall::Position)) return err;
  return gUnder.position(fd, offset);
}

int Read(int fd, void* buffer, std::size_t size, std::int64_t offset, std::size_t& got) {
  got = 0;
  if (int err = Take(FileCall::Read)) return err;
  return gUnder.read(fd, buffer, size, offset, got);
}

int Write(int fd, const void* buffer, std::size_t size, std::int64_t offset) {
  bool diskFull = false;
  if (int err = Take(FileCall::Write, &diskFull)) {
    struct stat st {};
    if (diskFull && ::fstat(fd, &st) == 0) {
      const std::int64_t inside = std::clamp<std::int64_t>(st.st_size - offset, 0, static_cast<std::int64_t>(size));
      gUnder.write(fd, buffer, static_cast<std::size_t>(inside) + (size - static_cast<std::size_t>(inside)) / 2,
                   offset);
    }
    return err;
  }
  return gUnder.write(fd, buffer, size, offset);
}

int Size(int fd, std::int64_t& bytes) {
  if (int err = Take(FileCall::Size)) return err;
  return gUnder.size(fd, bytes);
}

int Close(int fd) {
  if (int err = Take(FileCall::Close)) {
    gUnder.close(fd);  // the descriptor is gone all the same, as after a failed close(2)
    return err;
  }
  return gUnder.close(fd);
}

int Unlink(const std::string& path) {
  if (int err = Take(FileCall::Delete)) return err;
  return gUnder.unlink(path);
}

int Rename(const std::string& from, const std::string& to) {
  if (int err = Take(FileCall::Rename)) return err;
  return gUnder.rename(from, to);
}

int Sync(int fd) {
  if (int err = Take(FileCall::Sync)) return err;
  return gUnder.sync(fd);
}

// Giving a lock back is not counted: nothing depends on its result, closing gives it back as well.
int Lock(int fd, int operation) {
  if (operation != LOCK_UN) {
    if (int err = Take(FileCall::Lock)) return err;
  }
  return gUnder.lock(fd, operation);
}

int Truncate(int fd, std::int64_t bytes) {
  if (int err = Take(FileCall::Truncate)) return err;
  return gUnder.truncate(fd, bytes);
}

void Install() {
  if (gInstalled) return;
  gUnder = InstallFileSystemCalls({Open, Position, Read, Write, Size, Close, Unlink, Rename, Sync, Lock, Truncate});
  gInstalled = true;
}

}  // namespace

std::string_view FileCallName(FileCall call) {
  static constexpr std::array<std::string_view, kFileCallKinds> kNames = {
      "open", "create", "position", "read", "write", "size", "close", "delete", "rename", "sync", "lock", "truncate"};
  return kNames[Index(call)];
}

void PlantFault(const PlantedFault& fault) {
  Install();
  gPlanted.push_back({fault, gCounts[Index(fault.call)] + (fault.nth < 1 ? 1 : fault.nth), false});
}

void ClearFaults() {
  Install();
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

}  // namespace morvane
