#pragma once
// Advisory locks for two instances of the program that share a game directory. The world's lock
// is held on its world file and covers both world files; the user's lock is held on the user data
// file and covers the user's three files. A reader holds the lock shared, an operation that
// changes a file holds it exclusively from its first read to its last write, so that what it
// read is still on disk when it writes. Scopes nest: an inner scope inside an outer one of the
// same file takes nothing (an exclusive scope inside a shared one is a mistake of the caller).
#include "platform/files.h"

namespace morvane {

enum class LockKind { Shared, Exclusive };

struct FileLockScope {
  FileLockScope(FileHandle& file, LockKind kind);
  ~FileLockScope();
  FileLockScope(const FileLockScope&) = delete;
  FileLockScope& operator=(const FileLockScope&) = delete;

  FileHandle* file;
  bool outermost = false;
};

// A handle that is closed while a scope of it is open loses its lock with the close; the scope
// then gives nothing back.
void ForgetLocks(FileHandle& file);

}  // namespace morvane
