/*
 * Closes and counts the open files by walking one fixed table of handle getters, whose order is
 * the order of closing.
 */
#include "storage/game_files.h"

#include "file_lock.h"
#include "open_files.h"

namespace morvane {
namespace {

constexpr FileHandle& (*kOpenFiles[])() = {WorldFileHandle, WorldHighscoreHandle, UserDataHandle, UserTocHandle,
                                           UserIndexHandle};

}  // namespace

FileOutcome CloseAllOpenFiles() {
  FileOutcome failed;
  for (auto handle : kOpenFiles) {
    FileHandle& file = handle();
    if (!file.IsOpen()) continue;
    // Dropped before the close, so that a lock scope still alive finds no entry and unlocks
    // nothing.
    ForgetLocks(file);
    const int code = FileClose(file);
    // `failed` tests true only while it is Done, so later errors don't replace the first.
    if (code != 0 && failed) failed = FileOutcome::Failed(FileEnd::WriteFailed, FileKind::World, code);
  }
  return failed;
}

int OpenFileCount() {
  int open = 0;
  for (auto handle : kOpenFiles) open += handle().IsOpen() ? 1 : 0;
  return open;
}

}  // namespace morvane
