// Writes the seed inputs of the fuzz targets into corpus/world and corpus/user (the folder given
// as the argument): game directories made by the game's own operations, packed as the targets
// read them.
#include <cstdio>
#include <filesystem>
#include <string>

#include "harness.h"
#include "storage/end_on_failure.h"
#include "storage/highscores.h"
#include "storage/remove_world_data.h"
#include "storage/user_files.h"
#include "storage/world_file.h"

using namespace morvane;

namespace {

std::filesystem::path gOut;

// One start cell at (1, 1) and `fill` everywhere else, so areas with different fills differ in
// content.
AreaGrid NewArea(CellCode fill) {
  AreaGrid grid;
  grid.cells.fill(fill);
  grid.At(1, 1) = MakeCell(terrain::Start, kind::Unstable);
  return grid;
}

// Reads the files by path, so callers close the world and the user's files first. The folder gOut
// / target must already exist, since fopen makes none.
void Save(const char* target, const std::string& name, const std::vector<const char*>& paths) {
  std::vector<fuzz::Bytes> files;
  for (const char* path : paths) files.push_back(testing::ReadBytes(path));
  const fuzz::Bytes packed = fuzz::Pack(files);
  const auto path = gOut / target / name;
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return;
  std::fwrite(packed.data(), 1, packed.size(), out);
  std::fclose(out);
}

void SaveWorld(const std::string& name) { Save("world", name, {"welt/W.wlt", "welt/W.whs"}); }
// Same order as kPaths in the user target, which takes the login password from the third file.
void SaveUser(const std::string& name) {
  Save("user", name, {"welt/W.wlt", "welt/W.whs", "user/ANNA.usr", "user/ANNA.utc", "user/ANNA.uin"});
}

}  // namespace

// One game directory grows from block to block and is saved at each stage, so every block relies
// on what the earlier ones left.
int main(int argc, char** argv) {
  if (argc != 2) return 2;
  // Made absolute before EnterGameDirectory changes the working directory; a relative path would
  // then point into the temporary one, which is deleted at exit.
  gOut = std::filesystem::absolute(argv[1]);
  fuzz::EnterGameDirectory();
  fuzz::RunOperations([] {
    fuzz::Require(static_cast<bool>(CreateWorld("W", "geheim")));
    EndOnFailure(CloseWorld());
    SaveWorld("fresh");

    fuzz::Require(static_cast<bool>(OpenWorld("W")));
    // Areas 1, 2 and 3 get the fills 32, 33 and 34.
    for (std::uint8_t n = 1; n <= 3; ++n) EndOnFailure(WriteArea(n, NewArea(static_cast<CellCode>(31 + n))));
    AreaHighscores list{};
    list[0] = {"ANNA", 1234};
    list[1] = {"BERT", 2345};
    EndOnFailure(WriteAreaHighscores(1, list));
    EndOnFailure(WriteAreaHighscores(3, list));
    EndOnFailure(CloseWorld());
    SaveWorld("three_areas");

    fuzz::Require(static_cast<bool>(OpenWorld("W")));
    fuzz::Require(static_cast<bool>(OpenUserFiles("ANNA", true, "pw")));
    EndOnFailure(CloseUserFiles());
    EndOnFailure(CloseWorld());
    SaveUser("fresh_user");

    fuzz::Require(static_cast<bool>(OpenWorld("W")));
    fuzz::Require(static_cast<bool>(OpenUserFiles("ANNA", false, "pw")));
    // The names are entered as ZZZ, AAA, W, out of alphabetical order, and only W has a world
    // file.
    EndOnFailure(WriteUserBestTimes("ZZZ", 1, {500, 600, 0, 0, 0}));
    EndOnFailure(WriteUserBestTimes("AAA", 2, {700, 0, 0, 0, 0}));
    // Fill 33 is that of area 2, so the saved grid equals the area in the world file.
    EndOnFailure(WriteSavedGame("W", {NewArea(33), 2, 4567}));
    EndOnFailure(WriteUserBestTimes("W", 1, {800, 900, 0, 0, 0}));
    EndOnFailure(WriteUserBestTimes("W", 3, {1000, 0, 0, 0, 0}));
    EndOnFailure(WriteSavedGame("ZZZ", {NewArea(34), 0, 0}));
    EndOnFailure(CloseUserFiles());
    // An area changed after the lists were written: its records are stale.
    EndOnFailure(WriteArea(1, NewArea(35)));
    EndOnFailure(CloseWorld());
    SaveUser("three_worlds");
    SaveWorld("stale_list");

    fuzz::Require(static_cast<bool>(OpenWorld("W")));
    fuzz::Require(static_cast<bool>(OpenUserFiles("ANNA", false, "pw")));
    // AAA was entered between ZZZ and W and has best times but no saved game.
    fuzz::Require(static_cast<bool>(RemoveWorldData("AAA", "pw")));
    EndOnFailure(CloseUserFiles());
    EndOnFailure(CloseWorld());
    SaveUser("after_removal");
  });
  return 0;
}
