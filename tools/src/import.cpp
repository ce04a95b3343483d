/*
 * Merges levels from plain-level files, or areas from a world in text form, into one world of the
 * game, and turns a typed password into the game's bytes. RunImport reads and converts its input
 * into `levels` before it touches the world, so an unreadable file ends the run with nothing
 * written. It then creates the world or appends to it, and PlaceAreas decides which areas are new.
 * `levels`, `areas` and `placed` run parallel by index, which lets the closing loop name each
 * level that was left out. Levels that are skipped still leave the result at 0.
 */
#include "tools/import.h"

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <ostream>
#include <sstream>

#include "core/cp437.h"
#include "platform/files.h"
#include "storage/game_paths.h"
#include "storage/world_areas.h"
#include "tools/plain_levels.h"
#include "tools/sample_world.h"
#include "tools/world_files.h"

namespace morvane {

bool PasswordFromText(std::string_view text, PasswordString& password, std::string& error) {
  // Converting to CP437 and back must give the same text; a character the code page lacks does not
  // survive the round trip, and that is how it is noticed.
  const std::string bytes = Cp437(text);
  if (Cp437ToUtf8(bytes) != text) {
    error = "the password holds a character the game cannot take";
    return false;
  }
  // The limit counts CP437 bytes, not UTF-8 bytes: ten "ü" are 20 bytes in `text` but 10 here, so
  // they fit.
  if (bytes.size() > kPasswordMax) {
    error = "a password has at most 10 characters";
    return false;
  }
  for (char c : bytes) {
    // `char` may be signed, so the cast keeps codes from 128 up from arriving as negative numbers.
    if (!IsPasswordCharacter(static_cast<std::uint8_t>(c))) {
      error = "the password holds a control character the game cannot take";
      return false;
    }
  }
  // Assigned only after every check, so a refused text leaves the caller's password as it was.
  password = bytes;
  return true;
}

namespace {

std::string Areas(std::size_t n) { return std::to_string(n) + (n == 1 ? " area" : " areas"); }

// Where each of `incoming` goes in a world that holds `held`: an area whose 750 bytes the world
// holds already, or an earlier one of `incoming` has, is not added again.
struct PlacedArea {
  int number = 0;      // the area of the world that holds these bytes afterwards
  bool added = false;  // false: `number` held them already
};
// `all` grows with each new area, so later ones are compared with it too. With 3 areas held, an
// incoming copy of area 2, a new B and B again give {2, false}, {4, true}, {4, false}. Numbers
// count from 1.
std::vector<PlacedArea> PlaceAreas(const std::vector<AreaGrid>& held, const std::vector<AreaGrid>& incoming) {
  std::vector<AreaGrid> all = held;
  std::vector<PlacedArea> placed;
  for (const AreaGrid& grid : incoming) {
    const auto same = std::find(all.begin(), all.end(), grid);
    if (same != all.end()) {
      placed.push_back({static_cast<int>(same - all.begin()) + 1, false});
    } else {
      all.push_back(grid);
      placed.push_back({static_cast<int>(all.size()), true});
    }
  }
  return placed;
}

// Keeps the order of `areas`, so the numbers PlaceAreas gave match the places where the areas are
// appended. `placed` must have one entry for each area.
std::vector<AreaGrid> Added(const std::vector<AreaGrid>& areas, const std::vector<PlacedArea>& placed) {
  std::vector<AreaGrid> added;
  for (std::size_t i = 0; i < areas.size(); ++i) {
    if (placed[i].added) added.push_back(areas[i]);
  }
  return added;
}

// welt/ of the request as the file layer names it: "welt" in the shared game directory.
std::string WeltPath(const ImportRequest& request) {
  return request.shared ? kWorldDirectory : request.gameDir + "/" + kWorldDirectory;
}

}  // namespace

std::string WorldFileOf(const ImportRequest& request) {
  return (request.shared ? "" : request.gameDir + "/") + WorldFilePath(request.world, FileKind::World);
}

int RunImport(const ImportRequest& request, std::ostream& out, std::ostream& err) {
  if (!IsWorldName(request.world)) {
    err << "morvane-import: \"" << request.world << "\" is no world name (1 to 8 digits, capitals, _ or ~)\n";
    return 1;
  }
  const std::string welt = WeltPath(request);
  const std::string shown = request.shared ? request.gameDir + ": " : "";  // before the paths of messages
  FileHandle folder;
  const int folderError = DirectoryOpen(folder, welt);
  // The directory is opened only to learn whether it can be, so the handle is closed before the
  // result is looked at.
  DirectoryClose(folder);
  if (folderError != 0) {
    err << "morvane-import: " << shown << welt << (folderError == 5 ? ": access denied" : " is no directory") << "\n";
    return 1;
  }
  struct stat info {};

  struct Level {
    std::string name;  // FILE: level N "Title"
    AreaGrid grid;
  };
  std::vector<Level> levels;
  for (const std::string& file : request.files) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    if (in) text << in.rdbuf();
    // Opening a directory as a stream can succeed on POSIX systems, hence the extra stat. An empty
    // file passes this test and simply yields no level.
    if (!in || (::stat(file.c_str(), &info) == 0 && S_ISDIR(info.st_mode))) {
      err << "morvane-import: " << file << ": cannot be read\n";
      return 1;
    }
    if (request.text) {
      SampleWorld world;
      std::string error;
      // One bad area refuses the whole text, unlike plain levels, where an unusable level is
      // skipped and the rest go on.
      if (!ParseSampleWorld(text.str(), world, error, TextUse::User)) {
        err << "morvane-import: " << file << ": " << error << "\n";
        return 1;
      }
      for (std::size_t n = 0; n < world.areas.size(); ++n) {
        levels.push_back({file + ": area " + std::to_string(n + 1), world.areas[n].grid});
      }
      continue;
    }
    for (const PlainLevel& level : ReadPlainLevels(text.str())) {
      Level imported{file + ": " + LevelLabel(level), {}};
      std::string reason;
      if (PlainLevelToArea(level, request.floor, imported.grid, reason)) {
        // `imported` is moved from only on this branch; the other one still needs its name for the
        // message.
        levels.push_back(std::move(imported));
      } else {
        err << imported.name << " skipped: " << reason << "\n";
      }
    }
  }
  if (levels.empty() && !request.text) {  // a world in text form may hold no area, as a new one
    err << "morvane-import: no level to import\n";
    return 1;
  }
  std::vector<AreaGrid> areas;
  for (const Level& level : levels) areas.push_back(level.grid);

  // The world's files are named from the game directory.
  InGameDirectory inGameDirectory(request.shared ? "." : request.gameDir);
  if (!inGameDirectory.Entered()) {
    err << "morvane-import: " << welt << " is no directory\n";
    return 1;
  }
  const std::string where = request.gameDir + (request.shared ? ": " : "/");
  std::vector<PlacedArea> placed;
  int count = 0;
  // A world in text form takes the creating path even if a world of that name exists; MakeWorld
  // then reports the failure.
  const bool created = request.text || !FileExists(WorldFilePath(request.world, FileKind::World));
  if (created) {
    // A world in text form is taken whole, areas that are alike too; MakeWorld never replaces a
    // world or its highscore file.
    placed = request.text ? std::vector<PlacedArea>(areas.size(), {0, true}) : PlaceAreas({}, areas);
    // For text input every entry is marked as added, so all areas pass through and the number 0 is
    // never shown.
    const std::vector<AreaGrid> added = Added(areas, placed);
    const FileOutcome made = MakeWorld(request.world, request.password, added, false, request.installed);
    if (made.end == FileEnd::TooManyAreas) {
      err << "morvane-import: " << Areas(added.size()) << ", and a world holds at most 255\n";
      return 1;
    }
    if (!made) {
      err << "morvane-import: " << OutcomeText(made, request.world, where) << "\n";
      return 1;
    }
    count = static_cast<int>(added.size());
  } else {
    std::size_t before = 0;
    // The callback gets the areas the world holds and returns just those to append. It also fills
    // `before`, `placed` and `count`, which the messages below rely on.
    const FileOutcome appended = AddWorldAreas(request.world, request.password, [&](const std::vector<AreaGrid>& held) {
      before = held.size();
      placed = PlaceAreas(held, areas);
      const std::vector<AreaGrid> added = Added(areas, placed);
      count = static_cast<int>(held.size() + added.size());
      return added;
    });
    if (appended.end == FileEnd::TooManyAreas) {
      // With 250 areas held and 8 new ones, the message says that 5 areas more fit.
      err << "morvane-import: " << where << WorldFilePath(request.world, FileKind::World) << ": " << before
          << " areas, and a world holds at most 255: "
          << (before >= 255 ? "no more fit" : Areas(255 - before) + " more fit") << "\n";
      return 1;
    }
    if (!appended) {
      err << "morvane-import: " << OutcomeText(appended, request.world, where) << "\n";
      return 1;
    }
  }

  std::size_t added = 0;
  for (std::size_t i = 0; i < levels.size(); ++i) {
    // An area that was added needs no message of its own; one that was not is reported with the
    // number of its twin, which may be an area added in this same run.
    if (placed[i].added) {
      ++added;
    } else {
      err << levels[i].name << " skipped: the world holds it already as area " << placed[i].number << "\n";
    }
  }
  if (created) {
    out << request.world << ": world created with " << Areas(added) << "\n";
  } else if (added == 0) {
    out << request.world << ": nothing new, the world holds every level already ("
        << Areas(static_cast<std::size_t>(count)) << " in all)\n";
  } else {
    out << request.world << ": " << Areas(added) << " appended, " << count << " in all\n";
  }
  return 0;
}

}  // namespace morvane
