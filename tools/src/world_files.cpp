/*
 * Words the outcome of work on a world's files as a message, and reads a world's areas from a
 * chosen game directory. OutcomeText puts the path first and turns to ErrorText where only the
 * code tells the reason. The game directory is state outside these functions, so ReadWorldAreasIn
 * holds an InGameDirectory for as long as it reads.
 */
#include "tools/world_files.h"

#include "platform/files.h"
#include "storage/game_paths.h"
#include "storage/world_areas.h"

namespace morvane {
namespace {

std::string ErrorText(int number) {
  switch (number) {
    case 2: return "no such file or directory";
    case 3: return "a directory on the way is missing or is a link";
    case 4: return "too many open files";
    case 5: return "access denied (or a link, or not a regular file)";
    case 100: return "read error (the file ends sooner)";
    case 101: return "write error (the disk may be full)";
    case 150: return "read-only file system";
    case 162: return "input/output error";
    default: return "error " + std::to_string(number);
  }
}

}  // namespace

std::string OutcomeText(const FileOutcome& outcome, const NameString& world, const std::string& where) {
  // No separator is added, so the caller's prefix brings its own: "./" gives "./welt/NONE.wlt".
  const std::string path = where + WorldFilePath(world, outcome.file);
  switch (outcome.end) {
    case FileEnd::NameTaken:
      return path + (outcome.file == FileKind::WorldHighscore ? ": a highscore file of that name exists already"
                                                              : ": the world exists already");
    case FileEnd::InvalidPassword: return path + ": wrong password";
    case FileEnd::NotAWorld: return path + ": not a world file";
    case FileEnd::TooManyAreas: return path + ": too many areas";
    case FileEnd::LockFailed: return path + ": cannot be locked (" + ErrorText(outcome.code) + ")";
    case FileEnd::Done: return path + ": done";
    default: return path + ": " + ErrorText(outcome.code);
  }
}

InGameDirectory::InGameDirectory(const std::string& dir) {
  // Neither switched here nor switched back by the destructor.
  if (dir == ".") return;
  set_ = entered_ = UseGameDirectory(dir) == 0;
}

InGameDirectory::~InGameDirectory() {
  if (set_) UseWorkingDirectory();
}

FileResult<std::vector<AreaGrid>> ReadWorldAreasIn(const std::string& dir, const NameString& world) {
  InGameDirectory inGameDirectory(dir);
  // Whatever number the switch gave, code 3 is reported, which OutcomeText words through its
  // default branch.
  if (!inGameDirectory.Entered()) return {FileOutcome::Failed(FileEnd::OpenFailed, FileKind::World, 3)};
  return ReadWorldAreas(world);
}

}  // namespace morvane
