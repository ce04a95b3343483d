#pragma once
// Where the files of a world and of a user lie in the game directory.
#include <array>
#include <string>

#include "core/names.h"
#include "storage/outcome.h"

namespace morvane {

inline constexpr const char* kWorldDirectory = "welt";
inline constexpr const char* kUserDirectory = "user";

// A world's world file and highscore file; a user's data, TOC and index file.
inline constexpr std::array<const char*, 2> kWorldExtensions = {".wlt", ".whs"};
inline constexpr std::array<const char*, 3> kUserExtensions = {".usr", ".utc", ".uin"};

// The path of a world's (a user's) file with the extension; the name is cut to 8 characters.
inline std::string WorldFilePath(const NameString& name, const char* extension) {
  return std::string(kWorldDirectory) + "/" + CutName(name) + extension;
}
// The file of a world that an outcome names (World or WorldHighscore).
inline std::string WorldFilePath(const NameString& name, FileKind file) {
  return WorldFilePath(name, kWorldExtensions[file == FileKind::WorldHighscore ? 1 : 0]);
}
inline std::string UserFilePath(const NameString& name, const char* extension) {
  return std::string(kUserDirectory) + "/" + CutName(name) + extension;
}

// A name is taken when any file of that world (that user) exists, listed or not.
bool WorldNameTaken(const NameString& name);
bool UserNameTaken(const NameString& name);

}  // namespace morvane
