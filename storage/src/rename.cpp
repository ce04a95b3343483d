#include "storage/rename.h"

#include <string>

#include "platform/files.h"
#include "platform/process.h"
#include "file_lock.h"
#include "record_io.h"
#include "screenkit/message_box.h"
#include "screenkit/screen_mode.h"
#include "storage/user_files.h"
#include "storage/world_file.h"

namespace morvane {

bool RenameUser(const NameString& newName, const PasswordString& password) {
  FileLockScope lock = LockUserFiles(LockKind::Exclusive);  // until the files are closed
  const PasswordString pw = CutPassword(password);
  if (!record_io::PasswordBlockMatches(UserDataHandle(), pw)) {
    ShowInvalidPassword();
    return false;
  }
  const NameString oldName = CurrentUserFileName();
  const NameString name = CutName(newName);
  CloseUserFiles();
  for (const char* extension : {".usr", ".utc", ".uin"}) RenameOrStop("user/" + oldName + extension, "user/" + name + extension, "Benutzer");
  if (!OpenUserFiles(name, false, pw)) FatalFileStop();
  return true;
}

bool RenameWorld(const NameString& currentName, const NameString& newName, const PasswordString& password) {
  FileLockScope lock(WorldFileHandle(), LockKind::Exclusive);  // until the files are closed
  if (!CheckWorldPassword(password)) {
    ShowInvalidPassword();
    return false;
  }
  const NameString oldName = CutName(currentName);
  const NameString name = CutName(newName);
  CloseWorld();
  for (const char* extension : {".wlt", ".whs"}) RenameOrStop("welt/" + oldName + extension, "welt/" + name + extension, "Welt");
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

void RenameOrStop(const std::string& from, const std::string& to, std::string_view what) {
  if (int code = FileRename(from, to)) {
    ShowRenameError(static_cast<std::int16_t>(code), what);
    FatalFileStop();
  }
}

}  // namespace morvane
