// The shipped sample worlds: well-formed, and the built files as the game reads them. (How they play
// on the game's screens is tested in tests/samples.)
#include <gtest/gtest.h>

#include <filesystem>

#include "core/cp437.h"
#include "sample_texts.h"
#include "storage/world_file.h"
#include "testing/temp_dir.h"
#include "tools/area_block.h"
#include "tools/sample_world.h"

namespace morvane {
namespace {

namespace fs = std::filesystem;

TEST(SampleWorlds, AtLeastOneWorldOfTwelveAreas) {
  // Starting from 0 makes the test fail when no text is found.
  std::size_t most = 0;
  for (const fs::path& text : SampleTexts()) most = std::max(most, Load(text).areas.size());
  EXPECT_GE(most, 12u);
}

TEST(SampleWorlds, BuiltFilesHoldThePasswordBlockAndTheAreas) {
  for (const fs::path& text : SampleTexts()) {
    const SampleWorld world = Load(text);
    const fs::path built = fs::path(MORVANE_SAMPLE_WORLDS) / (world.name + ".wlt");
    const std::vector<std::uint8_t> bytes = testing::ReadBytes(built.string());
    // Must stop the test on a wrong size, as the comparisons below read the bytes by offset. Two
    // areas make 11 + 2 * 750 = 1511 bytes.
    ASSERT_EQ(bytes.size(), kPasswordBlockBytes + world.areas.size() * kAreaBytes) << built;
    std::string block(kPasswordBlockBytes, '\0');  // a length byte, the characters, zeros behind them
    block[0] = static_cast<char>(world.password.size());
    world.password.copy(block.data() + 1, world.password.size());
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + kPasswordBlockBytes), block);
    for (std::size_t n = 0; n < world.areas.size(); ++n) {
      // Areas lie back to back behind the password block: the second starts at byte 11 + 750 =
      // 761.
      const auto* area = bytes.data() + kPasswordBlockBytes + n * kAreaBytes;
      EXPECT_TRUE(std::equal(area, area + kAreaBytes, world.areas[n].grid.cells.begin())) << "area " << n + 1;
    }
    // SizeOf gives -1 for a missing file, so 0 means that the highscore file is there and empty.
    EXPECT_EQ(testing::SizeOf((fs::path(MORVANE_SAMPLE_WORLDS) / (world.name + ".whs")).string()), 0);
  }
}

TEST(SampleWorldText, KeysWithCountsAndTheLegend) {
  std::vector<MoveKey> keys;
  // A count repeats the one key behind it, and keys need no space between them: "3>" gives three
  // steps right, "vW" two single keys, "2A" two steps left. The letters differ from the arrows in
  // the first field.
  ASSERT_TRUE(ParseKeys("3> vW 2A", keys));
  const std::vector<MoveKey> expected = {{false, 1, 0}, {false, 1, 0}, {false, 1, 0}, {false, 0, 1},
                                         {true, 0, -1}, {true, -1, 0}, {true, -1, 0}};
  EXPECT_EQ(keys, expected);
  // A count without a key is refused, and so is a text whose first key is good but whose second is
  // unknown.
  EXPECT_FALSE(ParseKeys("2", keys));
  EXPECT_FALSE(ParseKeys(">x", keys));

  // The last digit is the ground, the digits before it what stands there: a box is 21 on stable
  // ground, 22 on unstable ground and 24 on a target. Walls have one code per ground here,
  // whatever their neighbours; their shape comes only with the whole block.
  const std::pair<char, CellCode> legend[] = {{' ', 31},  {'~', 32},  {'^', 33}, {'.', 34}, {'@', 11},
                                              {'&', 12},  {'+', 14},  {'$', 21}, {'%', 22}, {'*', 24},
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
  // The second row is one cell shorter than the first, so the block's width of 4 comes from its
  // longest row.
  ASSERT_TRUE(ParseSampleWorld("world TEST\npassword geheim\narea one\nkeys >\n|#=X|\n|@$.|\n", world, error)) << error;
  EXPECT_EQ(world.password, "geheim");
  ASSERT_EQ(world.areas.size(), 1u);
  const AreaGrid& g = world.areas[0].grid;
  // A block of 4 x 2 starts at column (30 - 4) / 2 + 1 = 14 and row (25 - 2) / 2 + 1 = 12.
  EXPECT_EQ(g.At(13, 12), 31);
  // The same '#' that is 151 by the legend has become 131, because a wall stands to its right.
  EXPECT_EQ(g.At(14, 12), 131);  // ═ on stable ground
  EXPECT_EQ(g.At(15, 12), 132);  // ═ on unstable ground
  EXPECT_EQ(g.At(16, 12), 133);  // ═ on lava, its left neighbour only: still ═
  EXPECT_EQ(g.At(14, 13), 11);
  // Column 17 is the block's last, which the short row leaves open: it is filled with stable
  // floor.
  EXPECT_EQ(g.At(17, 13), 31);
}

TEST(SampleWorldText, ErrorsNameTheLine) {
  // These go through the build's strict reading, which wants keys for each area and as many boxes
  // as free targets; a user's text is let off the keys.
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
    // Fresh for each case, so that a message left by the one before cannot match.
    SampleWorld world;
    std::string error;
    EXPECT_FALSE(ParseSampleWorld(text, world, error)) << text;
    // Only a part of the message is compared, so the wording around it may change.
    EXPECT_NE(error.find(message), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace morvane
