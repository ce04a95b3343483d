// Worlds as text both ways: morvane-export's text reads back byte for byte, and
// morvane-import --text makes a new world of it and never touches one that exists.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "sample_texts.h"
#include "storage/world_areas.h"
#include "testing/temp_dir.h"
#include "tools/import.h"
#include "tools/sample_world.h"

namespace morvane {
namespace {

std::vector<AreaGrid> ReadBack(const std::string& text) {
  SampleWorld world;
  std::string error;
  EXPECT_TRUE(ParseSampleWorld(text, world, error, TextUse::User)) << error;
  std::vector<AreaGrid> areas;
  for (const SampleArea& area : world.areas) areas.push_back(area.grid);
  return areas;
}

TEST(WorldText, EverySampleAreaComesBackByteForByte) {
  for (const std::filesystem::path& path : SampleTexts()) {
    const SampleWorld world = Load(path);
    std::vector<AreaGrid> areas;
    for (const SampleArea& area : world.areas) areas.push_back(area.grid);
    const std::string text = WorldText(world.name, areas);
    EXPECT_EQ(text.find("\ncell "), std::string::npos) << path << ": the legend gives every cell";
    EXPECT_EQ(ReadBack(text), areas) << path;
  }
}

TEST(WorldText, EveryByteAndEveryWallShapeComesBack) {
  // Every byte somewhere, every wall piece on every kind beside walls of other pieces, and walls
  // whose piece does not follow from their neighbours.
  AreaGrid grid;
  for (std::size_t i = 0; i < grid.cells.size(); ++i) grid.cells[i] = static_cast<CellCode>(i % 256);
  for (int x = 1; x <= kAreaColumns; ++x) grid.At(x, 20) = static_cast<CellCode>(40 + (x % 12) * 10 + 1 + x % 3);
  for (int x = 1; x <= 12; ++x) grid.At(x, 22) = 141;
  for (int x = 1; x <= 12; ++x) grid.At(x, 23) = static_cast<CellCode>(40 + (x - 1) * 10 + 1);
  AreaGrid sample;
  sample.cells.fill(31);
  sample.At(1, 1) = 11;
  const std::string text = WorldText("ALL", {grid, sample});
  EXPECT_EQ(ReadBack(text), (std::vector<AreaGrid>{grid, sample}));
  EXPECT_NE(text.find("cell 1 1 0\n"), std::string::npos);  // no character stands for 0
}

TEST(WorldText, CellLinesThatAreRefused) {
  const std::string head = "world W\narea one\n|@|\n";
  for (const char* bad : {"cell 31 1 5", "cell 1 26 5", "cell 0 1 5", "cell 1 1 256", "cell 1 1", "cell 1 1 5 6",
                          "cell x 1 5", "cell 1  1 5"}) {
    SampleWorld world;
    std::string error;
    EXPECT_FALSE(ParseSampleWorld(head + bad + "\n", world, error, TextUse::User)) << bad;
    EXPECT_NE(error.find("line 4"), std::string::npos) << bad << ": " << error;
  }
  SampleWorld world;
  std::string error;
  EXPECT_FALSE(ParseSampleWorld("world W\ncell 1 1 5\n", world, error, TextUse::User));
  // The build still wants keys and a winnable area; a user's text does not.
  EXPECT_FALSE(ParseSampleWorld(head, world, error));
  EXPECT_TRUE(ParseSampleWorld("area one\n|@|\n", world, error, TextUse::User)) << error;
}

class ImportText : public ::testing::Test {
 protected:
  int Import(const std::string& world, const std::string& text, const PasswordString& password = "pw") {
    {
      std::ofstream file("world.txt", std::ios::binary);
      file << text;
    }
    ImportRequest request;
    request.world = world;
    request.password = password;
    request.files = {"world.txt"};
    request.text = true;
    out_.str("");
    err_.str("");
    return RunImport(request, out_, err_);
  }
  testing::TempDir dir_;
  std::ostringstream out_, err_;
};

TEST_F(ImportText, MakesANewWorldWithEveryAreaAsItStands) {
  AreaGrid odd;
  odd.cells.fill(44);  // walls on targets, no start: taken as they stand
  AreaGrid twice;
  twice.cells.fill(31);
  const std::vector<AreaGrid> areas = {twice, odd, twice};
  ASSERT_EQ(Import("COPY", WorldText("OTHER", areas)), 0) << err_.str();
  EXPECT_EQ(out_.str(), "COPY: world created with 3 areas\n");
  const FileResult<std::vector<AreaGrid>> read = ReadWorldAreas("COPY");
  ASSERT_TRUE(read.outcome);
  EXPECT_EQ(read.value, areas);
  EXPECT_EQ(testing::SizeOf("welt/COPY.whs"), 0);
  EXPECT_EQ(testing::ReadBytes("welt/COPY.wlt")[0], 2);  // the given password, not the text's
}

TEST_F(ImportText, AWorldWithoutAreasToo) {
  ASSERT_EQ(Import("EMPTY", WorldText("EMPTY", {})), 0) << err_.str();
  EXPECT_EQ(testing::SizeOf("welt/EMPTY.wlt"), 11);
}

TEST_F(ImportText, NeverReplacesAWorldOrEmptiesItsHighscores) {
  AreaGrid area;
  area.cells.fill(31);
  const std::string text = WorldText("W", {area});
  ASSERT_EQ(Import("W", text), 0) << err_.str();
  {
    std::ofstream scores("welt/W.whs", std::ios::binary);
    scores << std::string(156, 'x');
  }
  const std::vector<std::uint8_t> world = testing::ReadBytes("welt/W.wlt");
  EXPECT_EQ(Import("W", text, "other"), 1);
  EXPECT_NE(err_.str().find("exists already"), std::string::npos) << err_.str();
  EXPECT_EQ(testing::ReadBytes("welt/W.wlt"), world);
  EXPECT_EQ(testing::SizeOf("welt/W.whs"), 156);
  // A highscore file left behind alone is not emptied either.
  std::filesystem::remove("welt/W.wlt");
  EXPECT_EQ(Import("W", text), 1);
  EXPECT_EQ(testing::SizeOf("welt/W.whs"), 156);
}

TEST_F(ImportText, ATextThatCannotBeReadWritesNothing) {
  EXPECT_EQ(Import("W", "world W\narea one\n|@?|\n"), 1);
  EXPECT_NE(err_.str().find("world.txt: area \"one\" (line 2): unknown cell character '?'"), std::string::npos)
      << err_.str();
  EXPECT_FALSE(std::filesystem::exists("welt/W.wlt"));
}

}  // namespace
}  // namespace morvane
