#include "storage/rename.h"

#include <initializer_list>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/process.h"
#include "file_lock.h"
#include "record_io.h"
#include "screenkit/message_box.h"
#include "screenkit/screen_mode.h"
#include "storage/user_files.h"
#include "storage/world_file.h"

namespace morvane {

namespace {

// How a rename ended; its message is shown once every lock is given back.
enum class RenameEnd { Done, InvalidPassword, NameTaken, Failed };

// Renames `dir/from + extension` to `dir/to + extension` for each extension, under the shared
// lock, which the caller holds. A name counts as taken when any of its files exists. When one
// rename fails, those made before it are taken back, so that the files keep one name.
RenameEnd RenameFiles(const std::string& dir, const NameString& from, const NameString& to,
                      std::initializer_list<const char*> extensions, int& failedCode) {
  std::vector<std::string> done;
  for (const char* extension : extensions) {
    if (int code = FileRename(dir + from + extension, dir + to + extension)) {
      failedCode = code;
      for (auto it = done.rbegin(); it != done.rend(); ++it) FileRename(dir + to + *it, dir + from + *it);
      return RenameEnd::Failed;
    }
    done.emplace_back(extension);
  }
  SyncDirectory(dir);  // a power loss cannot undo the renames
  return RenameEnd::Done;
}

bool AnyFileExists(const std::string& dir, const NameString& name, std::initializer_list<const char*> extensions) {
  for (const char* extension : extensions) {
    if (FileExists(dir + name + extension)) return true;
  }
  return false;
}

// The message of an ended rename; false unless it went through. A failed rename ends the program.
bool Report(RenameEnd end, int failedCode, std::string_view kind) {
  switch (end) {
    case RenameEnd::Done: return true;
    case RenameEnd::InvalidPassword: ShowInvalidPassword(); return false;
    case RenameEnd::NameTaken: ShowNameExists(kind); return false;
    case RenameEnd::Failed:
      ShowRenameError(static_cast<std::int16_t>(failedCode), kind);
      FatalFileStop();
  }
  return false;
}

}  // namespace

bool RenameUser(const NameString& newName, const PasswordString& password) {
  const PasswordString pw = CutPassword(password);
  const NameString oldName = CurrentUserFileName();
  const NameString name = CutName(newName);
  RenameEnd end = RenameEnd::InvalidPassword;
  int failedCode = 0;
  {
    FileLockScope lock = LockUserFiles(LockKind::Exclusive);  // until the files are closed
    if (record_io::PasswordBlockMatches(UserDataHandle(), pw)) {
      SharedNamesLock shared;  // no other instance takes the name meanwhile
      if (AnyFileExists("user/", name, {".usr", ".utc", ".uin"})) {
        end = RenameEnd::NameTaken;
      } else {
        CloseUserFiles();
        end = RenameFiles("user/", oldName, name, {".usr", ".utc", ".uin"}, failedCode);
      }
    }
  }
  if (!Report(end, failedCode, "Benutzer")) return false;
  if (!OpenUserFiles(name, false, pw)) FatalFileStop();
  return true;
}

bool RenameWorld(const NameString& currentName, const NameString& newName, const PasswordString& password) {
  const NameString oldName = CutName(currentName);
  const NameString name = CutName(newName);
  RenameEnd end = RenameEnd::InvalidPassword;
  int failedCode = 0;
  {
    FileLockScope lock(WorldFileHandle(), LockKind::Exclusive);  // until the files are closed
    if (CheckWorldPassword(password)) {
      SharedNamesLock shared;  // no other instance takes the name meanwhile
      if (AnyFileExists("welt/", name, {".wlt", ".whs"})) {
        end = RenameEnd::NameTaken;
      } else {
        CloseWorld();
        end = RenameFiles("welt/", oldName, name, {".wlt", ".whs"}, failedCode);
      }
    }
  }
  if (!Report(end, failedCode, "Welt")) return false;
  if (!OpenWorld(name)) FatalFileStop();
  return true;
}

void FatalFileStop() {
  for (FileHandle* file : {&WorldFileHandle(), &WorldHighscoreHandle(), &UserDataHandle(), &UserTocHandle(),
                           &UserIndexHandle()}) {
    if (file->IsOpen()) FileClose(*file);  // a failure here changes nothing any more
  }
  ScreenRestore();
  WriteOutputLine(
      "Das Programm wurde aufgrund eines unvorhergesehenen Ausnamefehlers bei der Dateibehandlung beendet.");
  // Then the ordinary abnormal end, with error number 0: its line, and status 0.
  MORVANE_ABNORMAL_END(0);
}

}  // namespace morvane
