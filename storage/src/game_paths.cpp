/*
 * Tests the path of each extension in turn, so one leftover file blocks a name, as does another
 * name with the same first 8 characters.
 */
#include "storage/game_paths.h"

#include "platform/files.h"

namespace morvane {

bool WorldNameTaken(const NameString& name) {
  for (const char* extension : kWorldExtensions) {
    if (FileExists(WorldFilePath(name, extension))) return true;
  }
  return false;
}

bool UserNameTaken(const NameString& name) {
  for (const char* extension : kUserExtensions) {
    if (FileExists(UserFilePath(name, extension))) return true;
  }
  return false;
}

}  // namespace morvane
