// The shipped sample worlds: well-formed, walls shaped as the editor shapes them, the built files
// as the game reads them, and every area won by its recorded keys on the game's own play screen
// and proved by the solver, whose keys win there too.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/cp437.h"
#include "editor/area_rules.h"
#include "testing/headless.h"
#include "play/play_game.h"
#include "solver/solver.h"
#include "storage/world_file.h"
#include "testing/temp_dir.h"
#include "tools/area_block.h"
#include "tools/sample_world.h"

namespace morvane {
namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<fs::path> SampleTexts() {
  std::vector<fs::path> texts;
  for (const auto& entry : fs::directory_iterator(MORVANE_SAMPLE_TEXTS)) {
    if (entry.path().extension() == ".txt") texts.push_back(entry.path());
  }
  return texts;
}

SampleWorld Load(const fs::path& text) {
  SampleWorld world;
  std::string error;
  EXPECT_TRUE(ParseSampleWorld(ReadText(text), world, error)) << text << ": " << error;
  return world;
}

TEST(SampleWorlds, AtLeastOneWorldOfTwelveAreas) {
  std::size_t most = 0;
  for (const fs::path& text : SampleTexts()) most = std::max(most, Load(text).areas.size());
  EXPECT_GE(most, 12u);
}

TEST(SampleWorlds, AreasArePlayableAsTheEditorSeesThemAndWallsAreShaped) {
  for (const fs::path& text : SampleTexts()) {
    for (const SampleArea& area : Load(text).areas) {
      AreaGrid again = area.grid;
      const RewriteCounts counts = RewriteArea(again);
      EXPECT_EQ(again, area.grid) << area.title << ": a wall without its shape";
      EXPECT_TRUE(IsPlayable(counts)) << area.title;
    }
  }
}

TEST(SampleWorlds, BuiltFilesHoldThePasswordBlockAndTheAreas) {
  for (const fs::path& text : SampleTexts()) {
    const SampleWorld world = Load(text);
    const fs::path built = fs::path(MORVANE_SAMPLE_WORLDS) / (world.name + ".wlt");
    const std::vector<std::uint8_t> bytes = testing::ReadBytes(built.string());
    ASSERT_EQ(bytes.size(), kPasswordBlockBytes + world.areas.size() * kAreaBytes) << built;
    std::string block(kPasswordBlockBytes, '\0');  // a length byte, the characters, zeros behind them
    block[0] = static_cast<char>(world.password.size());
    world.password.copy(block.data() + 1, world.password.size());
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + kPasswordBlockBytes), block);
    for (std::size_t n = 0; n < world.areas.size(); ++n) {
      const auto* area = bytes.data() + kPasswordBlockBytes + n * kAreaBytes;
      EXPECT_TRUE(std::equal(area, area + kAreaBytes, world.areas[n].grid.cells.begin())) << "area " << n + 1;
    }
    EXPECT_EQ(testing::SizeOf((fs::path(MORVANE_SAMPLE_WORLDS) / (world.name + ".whs")).string()), 0);
  }
}

// Plays the built world as the guest, area after area, with the given keys of each area; each
// area must end in the completion notice exactly at its last key, and the world in the closing
// notice.
void WinEveryAreaOnThePlayScreen(const SampleWorld& world, const std::vector<std::vector<PlayKey>>& keysOfArea) {
  testing::TempDir dir;
  for (const char* extension : {".wlt", ".whs"}) {
    fs::copy_file(fs::path(MORVANE_SAMPLE_WORLDS) / (world.name + extension),
                  fs::path("welt") / (world.name + extension));
  }
  ASSERT_TRUE(OpenWorld(world.name));
  Headless h;
  auto noticeShown = [&h] { return h.Shows("Glückwunsch! Sie haben diese Area"_cp); };
  for (std::size_t n = 0; n < world.areas.size(); ++n) {
    const SampleArea& area = world.areas[n];
    const std::vector<PlayKey>& keys = keysOfArea[n];
    h.Check([&h, &area, n] {
      const std::string label = "Area " + std::to_string(n + 1) + " ";
      EXPECT_EQ(h.Row(1, 31, 40).substr(0, label.size()), label)
          << area.title << " did not start where it should\n" << h.Dump();
    });
    for (std::size_t i = 0; i < keys.size(); ++i) {
      if (i + 1 == keys.size()) {
        h.Check([&, n] {
          EXPECT_FALSE(noticeShown()) << world.name << " area " << n + 1 << " is won before its last key";
        });
      }
      if (keys[i].arrow) {
        h.Ext(keys[i].code);
      } else {
        h.Key(keys[i].code);
      }
    }
    h.Check([&, n] { EXPECT_TRUE(noticeShown()) << world.name << " area " << n + 1 << " (" << area.title
                                                << ") is not won by its keys\n" << h.Dump(); });
    h.Enter();
  }
  h.Check([&] { EXPECT_NE(h.Row(13).find("Sie haben alle Areas gemeistert!"), std::string::npos) << h.Dump(); });
  h.Enter();
  const RunResult r = RunHeadless([&] { PlayGame("Gast", world.name, false, false); });
  EXPECT_EQ(r.end, RunEnd::Returned) << h.Dump();
  EXPECT_TRUE(h.Exhausted());
  CloseWorld();
}

TEST(SampleWorlds, RecordedKeysWinEveryAreaOnThePlayScreen) {
  for (const fs::path& text : SampleTexts()) {
    const SampleWorld world = Load(text);
    std::vector<std::vector<PlayKey>> keys;
    for (const SampleArea& area : world.areas) keys.push_back(area.solution);
    WinEveryAreaOnThePlayScreen(world, keys);
  }
}

// The solver proves the fewest keys of every area (within a cap on its states, not on time, so
// that the sanitizers' slowness does not matter), no more than the recorded solution; its keys,
// written in the recorded solutions' notation and read back, win on the play screen.
TEST(SampleWorlds, SolverFindsTheFewestKeysOfEveryArea) {
  SolveLimits limits;
  limits.seconds = 0;
  limits.maxStates = 4'000'000;
  for (const fs::path& text : SampleTexts()) {
    const SampleWorld world = Load(text);
    std::vector<std::vector<PlayKey>> keysOfArea;
    for (std::size_t n = 0; n < world.areas.size(); ++n) {
      const SampleArea& area = world.areas[n];
      const SolveResult r = SolveArea(area.grid, limits);
      EXPECT_EQ(r.outcome, SolveOutcome::Fewest) << world.name << " area " << n + 1 << " after " << r.states;
      EXPECT_LE(r.keys.size(), area.solution.size()) << world.name << " area " << n + 1;
      std::vector<PlayKey> keys;
      EXPECT_TRUE(ParseKeys(KeysText(r.keys), keys)) << KeysText(r.keys);
      EXPECT_EQ(keys.size(), r.keys.size());
      keysOfArea.push_back(keys);
    }
    WinEveryAreaOnThePlayScreen(world, keysOfArea);
  }
}

TEST(SampleWorldText, KeysWithCountsAndTheLegend) {
  std::vector<PlayKey> keys;
  ASSERT_TRUE(ParseKeys("3> vW 2A", keys));
  const std::vector<PlayKey> expected = {{true, key::Right}, {true, key::Right}, {true, key::Right},
                                         {true, key::Down},  {false, 'W'},       {false, 'A'},
                                         {false, 'A'}};
  EXPECT_EQ(keys, expected);
  EXPECT_FALSE(ParseKeys("2", keys));
  EXPECT_FALSE(ParseKeys(">x", keys));

  const std::pair<char, CellCode> legend[] = {{' ', 31}, {'~', 32}, {'^', 33}, {'.', 34}, {'@', 11},
                                              {'&', 12}, {'+', 14}, {'$', 21}, {'%', 22}, {'*', 24},
                                              {'#', 151}, {'=', 152}, {'X', 153}};
  for (const auto& [c, code] : legend) {
    CellCode got = 0;
    EXPECT_TRUE(SampleCellCode(c, got)) << c;
    EXPECT_EQ(got, code) << c;
  }
  CellCode got = 0;
  EXPECT_FALSE(SampleCellCode('?', got));
}

TEST(SampleWorldText, BlockIsCentredWithFloorAroundAndWallsOfEveryKindShaped) {
  SampleWorld world;
  std::string error;
  ASSERT_TRUE(ParseSampleWorld("world TEST\npassword geheim\narea one\nkeys >\n|#=X|\n|@$.|\n", world, error)) << error;
  EXPECT_EQ(world.password, "geheim");
  ASSERT_EQ(world.areas.size(), 1u);
  const AreaGrid& g = world.areas[0].grid;
  // A block of 4 x 2 starts at column (30 - 4) / 2 + 1 = 14 and row (25 - 2) / 2 + 1 = 12.
  EXPECT_EQ(g.At(13, 12), 31);
  EXPECT_EQ(g.At(14, 12), 131);  // ═ on stable ground
  EXPECT_EQ(g.At(15, 12), 132);  // ═ on unstable ground
  EXPECT_EQ(g.At(16, 12), 133);  // ═ on lava, its left neighbour only: still ═
  EXPECT_EQ(g.At(14, 13), 11);
  EXPECT_EQ(g.At(17, 13), 31);
}

TEST(SampleWorldText, ErrorsNameTheLine) {
  const std::pair<const char*, const char*> cases[] = {
      {"world TEST\narea a\nkeys >\n|@$?.|\n", "unknown cell character '?'"},
      {"world TEST\narea a\nkeys >\n|@$$.|\n", "as many free targets"},
      {"world TEST\narea a\n|@$.|\n", "keys"},
      {"world test\n", "line 1: a world name"},
      {"world TEST\n|@$.|\n", "line 2: a row outside an area"},
      {"area a\nkeys >\n|@$.|\n", "no world name"},
      {"world TEST\nfrobnicate\n", "line 2: not understood"},
  };
  for (const auto& [text, message] : cases) {
    SampleWorld world;
    std::string error;
    EXPECT_FALSE(ParseSampleWorld(text, world, error)) << text;
    EXPECT_NE(error.find(message), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace morvane
