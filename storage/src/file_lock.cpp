#include "file_lock.h"

#include <vector>

#include "core/check.h"

namespace morvane {
namespace {

FileOutcome LockFailure(int code, CallSite where = CallSite::Here()) {
  return FileOutcome::Failed(FileEnd::LockFailed, FileKind::World, code, where);
}
FileOutcome SyncFailure(int code, CallSite where = CallSite::Here()) {
  return FileOutcome::Failed(FileEnd::WriteFailed, FileKind::World, code, where);
}

struct Held {
  FileHandle* file;
  int fd;
  int depth;
  LockKind kind;
};

std::vector<Held> gHeld;
int gNamesLocks = 0;  // SharedNamesLock scopes alive

Held* Find(FileHandle& file) {
  for (Held& held : gHeld) {
    if (held.file == &file && held.fd == file.fd) return &held;
  }
  return nullptr;
}

}  // namespace

FileLockScope::FileLockScope(FileHandle& f, LockKind kind, FileResult<bool> (*replaced)(), FileOutcome (*reopen)())
    : file(&f) {
  if (!f.IsOpen()) return;  // the operation's own access reports the closed file
  if (Held* held = Find(f)) {
    // An exclusive scope needs the file to itself from its first read on; a shared lock held
    // around it does not give it that.
    MORVANE_CHECK(!(held->kind == LockKind::Shared && kind == LockKind::Exclusive));
    ++held->depth;
    return;
  }
  // A user's or a world's lock comes before the shared names lock, never while it is held.
  MORVANE_CHECK(gNamesLocks == 0);
  for (;;) {
    if (int code = FileLock(f, kind == LockKind::Shared ? FileLockMode::Shared : FileLockMode::Exclusive)) {
      outcome = LockFailure(code);
      return;
    }
    if (replaced == nullptr) break;
    const FileResult<bool> isReplaced = replaced();
    if (isReplaced.outcome && !isReplaced.value) break;
    FileLock(f, FileLockMode::Unlock);
    if (!isReplaced.outcome) {
      outcome = isReplaced.outcome;
      return;
    }
    if (FileOutcome reopened = reopen(); !reopened) {
      outcome = reopened;
      return;
    }
    if (!f.IsOpen()) return;
  }
  gHeld.push_back({&f, f.fd, 1, kind});
}

FileLockScope::~FileLockScope() {
  // By handle alone: the handle may have been closed in the scope (the fatal stop does that).
  Held* held = nullptr;
  for (Held& h : gHeld) {
    if (h.file == file) held = &h;
  }
  if (held == nullptr) return;
  if (--held->depth > 0) return;
  if (file->IsOpen() && file->fd == held->fd) FileLock(*file, FileLockMode::Unlock);  // closing gives it back as well
  std::erase_if(gHeld, [&](const Held& h) { return &h == held; });
}

SharedNamesLock::SharedNamesLock() {
  MORVANE_CHECK(gNamesLocks == 0);  // it is held once: a second one would wait for the first
  ++gNamesLocks;
  counted_ = true;
  if (DirectoryOpen(dir_, "user") != 0) return;
  if (int code = FileLock(dir_, FileLockMode::Exclusive)) {
    DirectoryClose(dir_);
    outcome = LockFailure(code);
  }
}

void SharedNamesLock::Release() {
  DirectoryClose(dir_);  // gives the lock back
  if (counted_) --gNamesLocks;
  counted_ = false;
}

FileOutcome SharedNamesLock::SyncUserDirectory() {
  if (!dir_.IsOpen()) return {};
  if (int code = FileSync(dir_)) {
    Release();
    return SyncFailure(code);
  }
  return {};
}

FileOutcome SyncDirectory(const std::string& dir) {
  FileHandle handle;
  if (DirectoryOpen(handle, dir) != 0) return {};
  const int code = FileSync(handle);
  DirectoryClose(handle);
  if (code != 0) return SyncFailure(code);
  return {};
}

void ForgetLocks(FileHandle& file) {
  std::erase_if(gHeld, [&](const Held& h) { return h.file == &file; });
}

}  // namespace morvane
