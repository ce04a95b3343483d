#pragma once
// Advisory locks for two instances of the program that share a game directory. The world's lock
// is held on its world file and covers both world files; the user's lock is held on the user data
// file and covers the user's three files. A reader holds the lock shared, an operation that
// changes a file holds it exclusively from its first read to its last write, so that what it
// read is still on disk when it writes. Scopes nest: an inner scope inside an outer one of the
// same file takes nothing (an exclusive scope inside a shared one is a mistake of the caller, and
// the test builds stop there).
// A lock that cannot be taken is the scope's outcome (LockFailed); the operation then gives it up
// and returns that outcome.
#include <string>

#include "platform/files.h"
#include "storage/outcome.h"

namespace morvane {

enum class LockKind { Shared, Exclusive };

struct FileLockScope {
  // `replaced`, when given, is asked once the lock is granted whether the file was replaced on disk
  // meanwhile (another instance rebuilt it); then `reopen` opens the files anew and the lock is
  // taken on the new one. A failure of either is the scope's outcome, with no lock held.
  FileLockScope(FileHandle& file, LockKind kind, FileResult<bool> (*replaced)() = nullptr,
                FileOutcome (*reopen)() = nullptr);
  ~FileLockScope();
  FileLockScope(const FileLockScope&) = delete;
  FileLockScope& operator=(const FileLockScope&) = delete;

  FileHandle* file;
  FileOutcome outcome;  // Done when the lock is held (or the file is closed: nothing to lock)
};

// The user's lock (on the data file, for all three files), following files that another instance
// of the same user rebuilt (removal of a world's data) to the new ones.
FileLockScope LockUserFiles(LockKind kind);

// The lock of the things instances share beyond a user's or a world's own files: the temporary
// files of the removal of a world's data (from the creation of the first to the last rename, and
// their recovery), and the names of users and worlds (from the check that a name is free to the
// creation or renaming under it). Held on the directory `user`. It comes last: a user's or a
// world's lock is taken before it, never while it is held, and nothing waits for a key under it;
// it is held once at a time (the test builds check both).
// Without a directory to lock the operation goes on unlocked; it meets the missing directory
// itself. A lock that cannot be taken is `outcome` (LockFailed), with nothing held.
class SharedNamesLock {
 public:
  SharedNamesLock();
  ~SharedNamesLock() { Release(); }
  SharedNamesLock(const SharedNamesLock&) = delete;
  SharedNamesLock& operator=(const SharedNamesLock&) = delete;
  void Release();
  // Makes the renames, deletes and new files in `user` durable (a sync of the directory); on a
  // failure the lock is given back.
  FileOutcome SyncUserDirectory();

  FileOutcome outcome;

 private:
  FileHandle dir_;
  bool counted_ = false;  // counted among the names locks alive, for the checks of their order
};

// Makes the renames and deletes in the directory durable.
FileOutcome SyncDirectory(const std::string& dir);

// A handle that is closed while a scope of it is open loses its lock with the close; the scope
// then gives nothing back.
void ForgetLocks(FileHandle& file);

}  // namespace morvane
