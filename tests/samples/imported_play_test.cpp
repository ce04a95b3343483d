// An imported level on the game's own play screen: by default it is won by its recorded pushes,
// and lifting a box off its floor makes the cell give way; with stable floor the box can be
// carried.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string_view>

#include "core/cp437.h"
#include "play/play_game.h"
#include "storage/world_file.h"
#include "testing/file_results.h"
#include "testing/headless.h"
#include "testing/temp_dir.h"
#include "tools/import.h"

namespace morvane {
namespace {

using testing::ValueOf;

// Two boxes, each pushed onto its goal; the pushes in the common notation (lower case walks,
// capitals push): RRRllluRR.
constexpr std::string_view kLevel =
    "; Zwei Kisten\n"
    "########\n"
    "#      #\n"
    "# $ .  #\n"
    "#@$  . #\n"
    "########\n";
constexpr std::string_view kPushes = "RRRllluRR";

class ImportedPlay : public ::testing::Test {
 protected:
  void Import(LevelFloor floor) {
    testing::WriteBytes("levels.txt", std::vector<std::uint8_t>(kLevel.begin(), kLevel.end()));
    std::ostringstream out, err;
    ASSERT_EQ(RunImport({".", "KISTEN", "", {"levels.txt"}, floor}, out, err), 0) << err.str();
    ASSERT_TRUE(OpenWorld("KISTEN"));
  }
  void Play() {
    const RunResult r = RunHeadless([] { PlayGame("Gast", "KISTEN", false, false); });
    EXPECT_EQ(r.end, RunEnd::Returned) << h_.Dump();
    EXPECT_TRUE(h_.Exhausted());
    EXPECT_TRUE(CloseWorld());
  }
  bool HazardShown() const { return h_.Shows("Die Zelle ist unter deinem und dem"_cp); }

  testing::TempDir dir_;
  Headless h_;
};

TEST_F(ImportedPlay, WonByItsPushesOnUnstableFloor) {
  Import(LevelFloor::Unstable);
  h_.Check([this] {
    EXPECT_EQ(h_.Cell(15, 13).bg, 6) << "the floor inside the walls is not brown\n" << h_.Dump();
    EXPECT_EQ(h_.Cell(1, 1).bg, 0) << "the floor outside the walls changed";
  });
  for (std::size_t i = 0; i < kPushes.size(); ++i) {
    if (i + 1 == kPushes.size()) {
      h_.Check([this] { EXPECT_FALSE(h_.Shows("Glückwunsch! Sie haben diese Area"_cp)) << "won too early"; });
    }
    switch (kPushes[i] | 0x20) {
      case 'r': h_.Right(); break;
      case 'l': h_.Left(); break;
      case 'u': h_.Up(); break;
      case 'd': h_.Down(); break;
    }
  }
  h_.Check([this] {
    EXPECT_FALSE(HazardShown());
    EXPECT_TRUE(h_.Shows("Glückwunsch! Sie haben diese Area"_cp)) << h_.Dump();
  });
  h_.Enter();
  h_.Check([this] { EXPECT_TRUE(h_.Shows("Sie haben alle Areas gemeistert!"_cp)) << h_.Dump(); });
  h_.Enter();
  Play();
}

TEST_F(ImportedPlay, LiftingABoxOffTheFloorGivesWayUnlessTheFloorIsStable) {
  for (const LevelFloor floor : {LevelFloor::Unstable, LevelFloor::Stable}) {
    SCOPED_TRACE(floor == LevelFloor::Unstable ? "unstable" : "stable");
    Import(floor);
    h_.Key('D');  // the box right of the start
    if (floor == LevelFloor::Unstable) {
      h_.Check([this] { EXPECT_TRUE(HazardShown()) << h_.Dump(); });
      h_.Keys("N").Enter();
    } else {
      h_.Check([this] {
        EXPECT_FALSE(HazardShown()) << h_.Dump();
        EXPECT_TRUE(h_.Shows("ablegen"_cp)) << h_.Dump();
      });
      h_.Esc();
    }
    Play();
    std::filesystem::remove("welt/KISTEN.wlt");
    std::filesystem::remove("welt/KISTEN.whs");
  }
}

}  // namespace
}  // namespace morvane
