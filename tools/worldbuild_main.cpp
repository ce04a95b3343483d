// morvane-worldbuild OUTDIR FILE...: each sample world in text form becomes OUTDIR/NAME.wlt and
// an empty OUTDIR/NAME.whs. The world's name must be the file's base name.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "tools/sample_world.h"
#include "tools/world_bytes.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: morvane-worldbuild OUTDIR FILE...\n";
    return 2;
  }
  const std::string outDir = argv[1];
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
    std::vector<morvane::AreaGrid> areas;
    for (const morvane::SampleArea& area : world.areas) areas.push_back(area.grid);
    if (!morvane::CreateWorldFiles(outDir, world.name, world.password, areas, true, error)) {
      std::cerr << error << "\n";
      return 1;
    }
  }
  return 0;
}
