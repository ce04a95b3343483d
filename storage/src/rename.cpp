#include "storage/rename.h"

#include <string>
#include <vector>

#include "file_lock.h"
#include "open_files.h"
#include "platform/files.h"
#include "record_io.h"
#include "storage/game_paths.h"
#include "storage/user_files.h"
#include "storage/world_file.h"

namespace morvane {

namespace {

using PathOf = std::string (*)(const NameString& name, const char* extension);

// Renames the files of `from` to those of `to`, one extension after the other, under the shared
// lock, which the caller holds. When one rename fails, those made before it are taken back, so that
// the files keep one name; the outcome is then fatal all the same, as the files are closed.
template <std::size_t N>
FileOutcome RenameFiles(PathOf path, const char* dir, const NameString& from, const NameString& to,
                        const std::array<const char*, N>& extensions, FileKind kind) {
  std::vector<const char*> done;
  for (const char* extension : extensions) {
    if (int code = FileRename(path(from, extension), path(to, extension))) {
      for (auto it = done.rbegin(); it != done.rend(); ++it) FileRename(path(to, *it), path(from, *it));
      return FileOutcome::Failed(FileEnd::RenameFailed, kind, code).Fatal();
    }
    done.push_back(extension);
  }
  // A power loss cannot undo the renames.
  if (FileOutcome synced = SyncDirectory(dir); !synced) return synced.Fatal();
  return {};
}

}  // namespace

FileOutcome RenameUser(const NameString& newName, const PasswordString& password) {
  const PasswordString pw = CutPassword(password);
  const NameString oldName = CurrentUserFileName();
  const NameString name = CutName(newName);
  FileOutcome renamed = FileOutcome::Failed(FileEnd::InvalidPassword, FileKind::User);
  {
    FileLockScope lock = LockUserFiles(LockKind::Exclusive);  // until the files are closed
    if (!lock.outcome) return lock.outcome;
    const FileResult<bool> matches = record_io::PasswordBlockMatches(UserDataHandle(), pw);
    if (!matches.outcome) return matches.outcome;
    if (matches.value) {
      SharedNamesLock shared;  // no other instance takes the name meanwhile
      if (!shared.outcome) return shared.outcome;
      if (UserNameTaken(name)) {
        renamed = FileOutcome::Failed(FileEnd::NameTaken, FileKind::User);
      } else if (FileOutcome closed = CloseUserFiles(); !closed) {
        return closed.Fatal();
      } else {
        renamed = RenameFiles(UserFilePath, kUserDirectory, oldName, name, kUserExtensions, FileKind::User);
      }
    }
  }
  if (!renamed) return renamed;
  if (FileOutcome opened = OpenUserFiles(name, false, pw); !opened) return opened.Fatal();
  return {};
}

FileOutcome RenameWorld(const NameString& currentName, const NameString& newName, const PasswordString& password) {
  // The directory would let the files be renamed, but the world is not the program's to change.
  if (WorldIsInstalled()) return FileOutcome::Failed(FileEnd::WorldInstalled, FileKind::World);
  const NameString oldName = CutName(currentName);
  const NameString name = CutName(newName);
  FileOutcome renamed = FileOutcome::Failed(FileEnd::InvalidPassword, FileKind::World);
  {
    FileLockScope lock(WorldFileHandle(), LockKind::Exclusive);  // until the files are closed
    if (!lock.outcome) return lock.outcome;
    const FileResult<bool> matches = CheckWorldPassword(password);
    if (!matches.outcome) return matches.outcome;
    if (matches.value) {
      SharedNamesLock shared;  // no other instance takes the name meanwhile
      if (!shared.outcome) return shared.outcome;
      if (WorldNameTaken(name)) {
        renamed = FileOutcome::Failed(FileEnd::NameTaken, FileKind::World);
      } else if (FileOutcome closed = CloseWorld(); !closed) {
        return closed.Fatal();
      } else {
        renamed = RenameFiles(WorldFilePath, kWorldDirectory, oldName, name, kWorldExtensions, FileKind::World);
      }
    }
  }
  if (!renamed) return renamed;
  if (FileOutcome opened = OpenWorld(name); !opened) return opened.Fatal();
  return {};
}

}  // namespace morvane
