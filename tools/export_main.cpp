// morvane-export [--dir DIR] WORLD [FILE]: the areas of a world in text form, for
// `morvane-import --text` to read back.
#include <fstream>
#include <iostream>
#include <string>

#include "rules/name_filters.h"
#include "storage/world_areas.h"
#include "tools/sample_world.h"
#include "tools/world_files.h"

namespace {

constexpr const char* kUsage =
    "usage: morvane-export [--dir DIR] WORLD [FILE]\n"
    "Writes the areas of the world WORLD in DIR/welt (DIR: the current directory) in text form to\n"
    "FILE, or to standard output: every cell of every area, no password. morvane-import --text\n"
    "makes a world of it again with the same areas, byte for byte.\n"
    "Exit status: 0 written; 1 the world cannot be read or FILE cannot be written; 2 a wrong\n"
    "command line.\n";

}  // namespace

int main(int argc, char** argv) {
  std::string dir = ".";
  int i = 1;
  // Options end at the first argument that is not one, so they must stand before WORLD. A lone "-"
  // is too short to count as an option and stays usable as FILE.
  for (; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return 0;
    }
    if (arg == "--dir" && i + 1 < argc) {
      dir = argv[++i];
    } else if (arg == "--") {
      ++i;
      break;
    } else if (arg.size() > 1 && arg[0] == '-') {
      // "--dir" gets here only as the last argument, because the branch above takes it whenever a
      // value follows.
      std::cerr << "morvane-export: " << (arg == "--dir" ? arg + " needs a value" : "unknown option " + arg) << "\n"
                << kUsage;
      return 2;
    } else {
      break;
    }
  }
  // What is left must be WORLD and at most FILE: for "--dir d W out", argc is 5 and i stops at 3,
  // which leaves 2.
  if (argc - i < 1 || argc - i > 2) {
    std::cerr << kUsage;
    return 2;
  }
  const std::string world = argv[i];
  const std::string file = argc - i == 2 ? argv[i + 1] : "";
  if (!morvane::IsWorldName(world)) {
    std::cerr << "morvane-export: \"" << world << "\" is no world name (1 to 8 digits, capitals, _ or ~)\n";
    return 1;
  }

  const morvane::FileResult<std::vector<morvane::AreaGrid>> read = morvane::ReadWorldAreasIn(dir, world);
  if (!read.outcome) {
    std::cerr << "morvane-export: " << morvane::OutcomeText(read.outcome, world, dir + "/") << "\n";
    return 1;
  }
  const std::vector<morvane::AreaGrid>& areas = read.value;
  const std::string text = morvane::WorldText(world, areas);
  if (file.empty() || file == "-") {
    std::cout << text;
    // Output is buffered, so a full disk or a closed pipe may show only at the flush; the stream
    // is tested after it.
    std::cout.flush();
    if (!std::cout) {
      std::cerr << "morvane-export: the text cannot be written\n";
      return 1;
    }
    return 0;
  }
  // Opened only once the world has been read, so a failed read leaves an existing FILE as it was.
  // Binary mode writes the text's line ends unchanged.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  // A failed open, write or close each leaves the stream in a failed state, so this one test after
  // the close covers all three.
  if (!out) {
    std::cerr << "morvane-export: " << file << ": cannot be written\n";
    return 1;
  }
  return 0;
}
