// morvane-worldbuild GAMEDIR FILE...: each sample world in text form becomes GAMEDIR/welt/NAME.wlt
// and an empty GAMEDIR/welt/NAME.whs. The world's name must be the file's base name; a world that
// exists already is left as it is (the build removes the old files first).
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "storage/world_areas.h"
#include "tools/sample_world.h"
#include "tools/world_files.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: morvane-worldbuild GAMEDIR FILE...\n";
    return 2;
  }
  const std::string gameDir = argv[1];
  std::vector<morvane::SampleWorld> worlds;
  for (int i = 2; i < argc; ++i) {
    const std::filesystem::path file = argv[i];
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in) {
      std::cerr << file.string() << ": cannot be read\n";
      return 1;
    }
    morvane::SampleWorld world;
    std::string error;
    if (!morvane::ParseSampleWorld(text.str(), world, error)) {
      std::cerr << file.string() << ": " << error << "\n";
      return 1;
    }
    if (world.name != file.stem().string()) {
      std::cerr << file.string() << ": the world is called " << world.name << ", the file should be too\n";
      return 1;
    }
    worlds.push_back(std::move(world));
  }
  morvane::InGameDirectory inGameDirectory(gameDir);
  if (!inGameDirectory.Entered()) {
    std::cerr << gameDir << ": cannot be entered\n";
    return 1;
  }
  for (const morvane::SampleWorld& world : worlds) {
    std::vector<morvane::AreaGrid> areas;
    for (const morvane::SampleArea& area : world.areas) areas.push_back(area.grid);
    const morvane::FileOutcome made = morvane::MakeWorld(world.name, world.password, areas, false);
    if (!made) {
      std::cerr << morvane::OutcomeText(made, world.name, gameDir + "/") << "\n";
      return 1;
    }
  }
  return 0;
}
