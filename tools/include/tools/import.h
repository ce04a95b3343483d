#pragma once
// morvane-import: levels of the common plain-text level format into the areas of a world under welt/.
#include <iosfwd>
#include <string>
#include <vector>

#include "core/names.h"
#include "rules/name_filters.h"  // IsWorldName, IsPasswordCharacter
#include "tools/plain_levels.h"

namespace morvane {

struct ImportRequest {
  std::string gameDir = ".";  // the directory that holds welt/
  NameString world;
  PasswordString password;         // code page 437
  std::vector<std::string> files;  // level files, read in this order
  LevelFloor floor = LevelFloor::Unstable;
  // gameDir is the shared game directory, already in use (UseSharedGameDirectory): its files
  // are reached as the shared game reaches them.
  bool shared = false;
  // A world made new is installed (MakeWorld): the players of the shared game play it but do not
  // rename, edit or give it another password.
  bool installed = false;
  // The one file is a world in text form (TextUse::User), made into a new world with every area
  // as it stands; a world of that name that exists already is left as it is.
  bool text = false;
};

// The world file welt/WORLD.wlt of the request as the file layer names it (below the shared game
// directory in the shared game).
std::string WorldFileOf(const ImportRequest& request);

// Reads every file first (with `text`, see above); an unreadable file, a wrong password or no level to import is an
// error (status 1) and nothing is written. A level that does not fit the game, and one whose area the world holds
// already (the same 750 bytes), is skipped with a line on `err`; when every level was there already, one line on `out`
// says so and the status is 0. Creates the world when welt/WORLD.wlt does not exist, else appends to it.
int RunImport(const ImportRequest& request, std::ostream& out, std::ostream& err);

// The typed or stored password (UTF-8, without its line end) as the game compares it: code page
// 437, at most 10 characters, none of the codes the game's input cannot give (0, 8, 13, 27).
bool PasswordFromText(std::string_view text, PasswordString& password, std::string& error);

}  // namespace morvane
