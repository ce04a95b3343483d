// A world file and its highscore file of any content and size, read through the game's
// operations: area count, every area, both fingerprints, every top-ten list, the password test,
// the world list, and a top-ten list written back.
#include <cstdint>

#include "harness.h"
#include "storage/end_on_failure.h"
#include "storage/fingerprints.h"
#include "storage/game_files.h"
#include "storage/highscores.h"
#include "storage/name_lists.h"
#include "storage/world_file.h"

using namespace morvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::EnterGameDirectory();
  fuzz::ClearGameDirectory();
  const std::vector<fuzz::Bytes> files = fuzz::Split(data, size, 2);
  testing::WriteBytes("welt/W.wlt", files[0]);
  testing::WriteBytes("welt/W.whs", files[1]);

  fuzz::RunOperations([&] {
    NameList worlds;
    ListWorlds(worlds);
    fuzz::Require(NameCount(worlds) == 1);
    DisposeNameList(worlds);
    if (!OpenWorld("W")) return;
    const std::uint8_t count = EndOnFailure(AreaCount());
    const std::int64_t complete = files[0].size() < 11 ? 0 : (static_cast<std::int64_t>(files[0].size()) - 11) / 750;
    fuzz::Require(count == (complete > 255 ? 255 : complete));
    EndOnFailure(CheckWorldPassword(""));
    for (int n = 1; n <= count; ++n) {
      const auto area = static_cast<std::uint8_t>(n);
      const AreaGrid grid = EndOnFailure(ReadArea(area));
      fuzz::Require(EndOnFailure(AreaFingerprint(area)) == GridFingerprint(grid));
      // Every list reads closed up: entered times first, then only empty places.
      bool empty = false;
      for (const HighscoreEntry& entry : EndOnFailure(ReadAreaHighscores(area))) {
        fuzz::Require(entry.name.size() <= kNameMax);
        if (entry.time <= 0) empty = true;
        fuzz::Require(empty ? entry == HighscoreEntry{} : entry.time > 0);
      }
    }
    fuzz::Require(EndOnFailure(WorldPrefixFingerprint(count)).length == kFingerprintLength);
    if (count > 0) {
      EndOnFailure(UpdateAreaHighscores(count, [](AreaHighscores& list) { list.fill({"FUZZ", 1}); }));
      fuzz::Require(EndOnFailure(ReadAreaHighscores(count))[9] == (HighscoreEntry{"FUZZ", 1}));
    }
    EndOnFailure(CloseWorld());
  });
  static_cast<void>(CloseAllOpenFiles());
  return 0;
}
