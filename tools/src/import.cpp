#include "tools/import.h"

#include <sys/stat.h>

#include <fstream>
#include <ostream>
#include <sstream>

#include "core/cp437.h"
#include "platform/files.h"
#include "tools/sokoban.h"
#include "tools/world_bytes.h"

namespace morvane {

bool PasswordFromText(std::string_view text, PasswordString& password, std::string& error) {
  const std::string bytes = Cp437(text);
  if (Cp437ToUtf8(bytes) != text) {
    error = "the password holds a character the game cannot take";
    return false;
  }
  if (bytes.size() > kPasswordMax) {
    error = "a password has at most 10 characters";
    return false;
  }
  for (char c : bytes) {
    if (!IsPasswordCharacter(static_cast<std::uint8_t>(c))) {
      error = "the password holds a control character the game cannot take";
      return false;
    }
  }
  password = bytes;
  return true;
}

namespace {

std::string Areas(std::size_t n) { return std::to_string(n) + (n == 1 ? " area" : " areas"); }

}  // namespace

std::string WeltPath(const ImportRequest& request) {
  return request.shared ? "welt" : request.gameDir + "/welt";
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
    if (!in || (::stat(file.c_str(), &info) == 0 && S_ISDIR(info.st_mode))) {
      err << "morvane-import: " << file << ": cannot be read\n";
      return 1;
    }
    for (const SokobanLevel& level : ReadSokobanLevels(text.str())) {
      Level imported{file + ": " + LevelLabel(level), {}};
      std::string reason;
      if (SokobanToArea(level, request.floor, imported.grid, reason)) {
        levels.push_back(std::move(imported));
      } else {
        err << imported.name << " skipped: " << reason << "\n";
      }
    }
  }
  if (levels.empty()) {
    err << "morvane-import: no level to import\n";
    return 1;
  }
  std::vector<AreaGrid> areas;
  for (const Level& level : levels) areas.push_back(level.grid);

  std::string error;
  std::vector<PlacedArea> placed;
  int count = 0;
  const bool created = !FileExists(welt + "/" + request.world + ".wlt");
  if (created) {
    placed = PlaceAreas({}, areas);
    std::vector<AreaGrid> added;
    for (std::size_t i = 0; i < areas.size(); ++i) {
      if (placed[i].added) added.push_back(areas[i]);
    }
    if (!CreateWorldFiles(welt, request.world, request.password, added, false, error)) {
      err << "morvane-import: " << shown << error << "\n";
      return 1;
    }
    count = static_cast<int>(added.size());
  } else if (!AppendWorldAreas(welt, request.world, request.password, areas, placed, count, error)) {
    err << "morvane-import: " << shown << error << "\n";
    return 1;
  }

  std::size_t added = 0;
  for (std::size_t i = 0; i < levels.size(); ++i) {
    if (placed[i].added) {
      ++added;
    } else {
      err << levels[i].name << " skipped: the world holds it already as area " << placed[i].number << "\n";
    }
  }
  if (created) {
    out << request.world << ": world created with " << Areas(added) << "\n";
  } else if (added == 0) {
    out << request.world << ": nothing new, the world holds every level already (" << Areas(static_cast<std::size_t>(count)) << " in all)\n";
  } else {
    out << request.world << ": " << Areas(added) << " appended, " << count << " in all\n";
  }
  return 0;
}

}  // namespace morvane
