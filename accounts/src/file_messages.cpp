#include "accounts/file_messages.h"

#include <string>

#include "core/cp437.h"
#include "platform/process.h"
#include "screenkit/message_box.h"
#include "screenkit/screen_mode.h"
#include "storage/end_on_failure.h"
#include "storage/game_files.h"

namespace morvane {
namespace {

// The file as the message names it. The user files that a removal fails to delete are the old ones.
std::string KindText(const FileOutcome& outcome) {
  std::string text;
  switch (outcome.file) {
    case FileKind::World: return "Welt";
    case FileKind::WorldHighscore: return "Welt-Highscore";
    case FileKind::User: return "Benutzer";
    case FileKind::Temporary: return "TemporΣr"_cp;
    case FileKind::UserData: text = "User"; break;
    case FileKind::UserToc: text = "User-TOC"; break;
    case FileKind::UserIndex: text = "User-Index"; break;
  }
  return outcome.end == FileEnd::DeleteFailed ? "alte " + text : text;
}

}  // namespace

bool ShowOutcome(const FileOutcome& outcome) {
  const auto code = static_cast<std::int16_t>(outcome.code);
  switch (outcome.end) {
    case FileEnd::Done: return true;
    case FileEnd::InvalidPassword: ShowInvalidPassword(); break;
    case FileEnd::NameTaken: ShowNameExists(KindText(outcome)); break;
    case FileEnd::WorldInstalled: ShowWorldInstalled(); break;
    case FileEnd::OpenFailed: ShowFileOpenError(code, KindText(outcome)); break;
    case FileEnd::DeleteFailed: ShowDeleteError(code, KindText(outcome)); break;
    case FileEnd::RenameFailed: ShowRenameError(code, KindText(outcome)); break;
    case FileEnd::ReadFailed:
    case FileEnd::WriteFailed:
    case FileEnd::LockFailed:
    case FileEnd::OutOfMemory:
    // Only the tools' whole-world operations report these two (and AppendArea the full world, which
    // the editor shows itself).
    case FileEnd::NotAWorld:
    case FileEnd::TooManyAreas:
      // A failed access leaves nothing the game could go on with: the abnormal end with its error
      // number, at the place in storage where it failed.
      EndOnFailure(outcome);
  }
  if (outcome.fatal) FatalFileStop();
  return false;
}

void FatalFileStop() {
  static_cast<void>(CloseAllOpenFiles());  // a failure here changes nothing any more
  ScreenRestore();
  WriteOutputLine(
      "Das Programm wurde aufgrund eines unvorhergesehenen Ausnamefehlers bei der Dateibehandlung beendet.");
  // Then the ordinary abnormal end, with error number 0: its line, and status 0.
  MORVANE_ABNORMAL_END(0);
}

}  // namespace morvane
