// The shipped sample worlds on the game's own screens: areas playable as the editor sees them with
// walls shaped as it shapes them, every area won by its recorded keys on the play screen, and
// proved by the solver, whose keys win there too.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <regex>
#include <sstream>

#include "core/cp437.h"
#include "editor/area_rules.h"
#include "play/play_game.h"
#include "sample_texts.h"
#include "solver/solver.h"
#include "storage/world_file.h"
#include "testing/file_results.h"
#include "testing/headless.h"
#include "testing/temp_dir.h"

namespace morvane {
namespace {

using testing::ValueOf;

namespace fs = std::filesystem;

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

// Types a move key on the play screen: an arrow key, or the capital of W, S, A, D.
void Type(Headless& h, MoveKey key) {
  if (key.carry) {
    h.Key(key.dy < 0 ? 'W' : key.dy > 0 ? 'S' : key.dx < 0 ? 'A' : 'D');
  } else if (key.dy != 0) {
    key.dy < 0 ? h.Up() : h.Down();
  } else {
    key.dx < 0 ? h.Left() : h.Right();
  }
}

// Plays the built world as the guest, area after area, with the given keys of each area; each
// area must end in the completion notice exactly at its last key, and the world in the closing
// notice.
void WinEveryAreaOnThePlayScreen(const SampleWorld& world, const std::vector<std::vector<MoveKey>>& keysOfArea) {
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
    const std::vector<MoveKey>& keys = keysOfArea[n];
    h.Check([&h, &area, n] {
      const std::string label = "Area " + std::to_string(n + 1) + " ";
      EXPECT_EQ(h.Row(1, 31, 40).substr(0, label.size()), label) << area.title << " did not start where it should\n"
                                                                 << h.Dump();
    });
    for (std::size_t i = 0; i < keys.size(); ++i) {
      if (i + 1 == keys.size()) {
        h.Check([&, n] {
          EXPECT_FALSE(noticeShown()) << world.name << " area " << n + 1 << " is won before its last key";
        });
      }
      Type(h, keys[i]);
    }
    h.Check([&, n] {
      EXPECT_TRUE(noticeShown()) << world.name << " area " << n + 1 << " (" << area.title
                                 << ") is not won by its keys\n"
                                 << h.Dump();
    });
    h.Enter();
  }
  h.Check([&] { EXPECT_NE(h.Row(13).find("Sie haben alle Areas gemeistert!"), std::string::npos) << h.Dump(); });
  h.Enter();
  const RunResult r = RunHeadless([&] { PlayGame("Gast", world.name, false, false); });
  EXPECT_EQ(r.end, RunEnd::Returned) << h.Dump();
  EXPECT_TRUE(h.Exhausted());
  EXPECT_TRUE(CloseWorld());
}

TEST(SampleWorlds, RecordedKeysWinEveryAreaOnThePlayScreen) {
  for (const fs::path& text : SampleTexts()) {
    const SampleWorld world = Load(text);
    std::vector<std::vector<MoveKey>> keys;
    for (const SampleArea& area : world.areas) keys.push_back(area.solution);
    WinEveryAreaOnThePlayScreen(world, keys);
  }
}

// The rows "| AREA | TITLE | RECORDED | FEWEST |" of the table in worlds/README.md (the one world
// it covers, MORVANE).
std::vector<std::vector<std::string>> FewestKeysTable() {
  std::vector<std::vector<std::string>> rows;
  std::istringstream in(ReadText(fs::path(MORVANE_SAMPLE_TEXTS) / "README.md"));
  const std::regex row(R"(\| (\d+) \| (.+) \| (\d+) \| (\d+) \|)");
  std::smatch m;
  for (std::string line; std::getline(in, line);) {
    if (std::regex_match(line, m, row)) rows.push_back({m[1], m[2], m[3], m[4]});
  }
  return rows;
}

// Every area of every sample world, each a test of its own, so that the searches run side by side.
struct SampleAreaParam {
  std::filesystem::path text;
  std::size_t index;  // 0-based
};

std::vector<SampleAreaParam> EverySampleArea() {
  std::vector<SampleAreaParam> params;
  for (const fs::path& text : SampleTexts()) {
    SampleWorld world;
    std::string error;
    if (!ParseSampleWorld(ReadText(text), world, error)) continue;  // the tests of the texts say why
    for (std::size_t n = 0; n < world.areas.size(); ++n) params.push_back({text, n});
  }
  return params;
}

class SampleWorldArea : public ::testing::TestWithParam<SampleAreaParam> {};

TEST(SampleWorlds, FewestKeysTableHasARowPerArea) {
  for (const fs::path& text : SampleTexts()) {
    const SampleWorld world = Load(text);
    if (world.name == "MORVANE") {
      EXPECT_EQ(FewestKeysTable().size(), world.areas.size());
    }
  }
}

// The solver proves the fewest keys of the area (within a cap on its states, not on time, so that
// the sanitizers' slowness does not matter), no more than the recorded solution and as the README
// of worlds/ gives them; its keys, written in the recorded solutions' notation and read back, win
// on the play screen (the world played through with the recorded keys of the other areas).
TEST_P(SampleWorldArea, SolverFindsTheFewestKeys) {
  SolveLimits limits;
  limits.seconds = 0;
  limits.maxStates = 4'000'000;
  const std::vector<std::vector<std::string>> table = FewestKeysTable();
  const SampleWorld world = Load(GetParam().text);
  const std::size_t n = GetParam().index;
  ASSERT_LT(n, world.areas.size());
  const SampleArea& area = world.areas[n];
  const SolveResult r = SolveArea(area.grid, limits);
  EXPECT_EQ(r.outcome, SolveOutcome::Fewest) << world.name << " area " << n + 1 << " after " << r.states;
  EXPECT_LE(r.keys.size(), area.solution.size()) << world.name << " area " << n + 1;
  if (world.name == "MORVANE" && n < table.size()) {
    const std::vector<std::string> expected = {std::to_string(n + 1), area.title, std::to_string(area.solution.size()),
                                               std::to_string(r.keys.size())};
    EXPECT_EQ(table[n], expected) << "worlds/README.md, fewest keys";
  }
  std::vector<MoveKey> keys;
  EXPECT_TRUE(ParseKeys(KeysText(r.keys), keys)) << KeysText(r.keys);
  EXPECT_EQ(keys.size(), r.keys.size());
  std::vector<std::vector<MoveKey>> keysOfArea;
  for (const SampleArea& other : world.areas) keysOfArea.push_back(other.solution);
  keysOfArea[n] = keys;
  WinEveryAreaOnThePlayScreen(world, keysOfArea);
}

INSTANTIATE_TEST_SUITE_P(EveryArea, SampleWorldArea, ::testing::ValuesIn(EverySampleArea()),
                         [](const ::testing::TestParamInfo<SampleAreaParam>& info) {
                           std::string name =
                               info.param.text.stem().string() + "_" + std::to_string(info.param.index + 1);
                           for (char& c : name) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

}  // namespace
}  // namespace morvane
