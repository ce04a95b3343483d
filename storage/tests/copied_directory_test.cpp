// A game directory copied through a file system that ignores case: WELT/ and USER/ with names in
// capitals. It plays as it is, and new files follow its spelling.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "storage/game_paths.h"
#include "storage/name_lists.h"
#include "storage/world_areas.h"
#include "storage_fixture.h"

namespace morvane {
namespace {

namespace fs = std::filesystem;

class CopiedDirectory : public StorageTest {
 protected:
  // The small fixture: a world of two areas made as the game makes it, then spelt in capitals.
  void SetUp() override {
    ASSERT_TRUE(MakeWorld("KLEIN", "pw", {FilledGrid(1), FilledGrid(2)}, false));
    fs::rename("welt", "WELT");
    fs::rename("user", "USER");
    fs::rename("WELT/KLEIN.wlt", "WELT/KLEIN.WLT");
    fs::rename("WELT/KLEIN.whs", "WELT/KLEIN.WHS");
  }
  static std::vector<std::string> Entries(const char* dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(CopiedDirectory, PlaysAndKeepsItsSpelling) {
  NameList worlds;
  ListWorlds(worlds);
  ASSERT_EQ(worlds.names.size(), 1u);
  EXPECT_EQ(worlds.names[0], "KLEIN");
  ASSERT_TRUE(OpenWorld("KLEIN"));
  EXPECT_EQ(ValueOf(ReadArea(2)), FilledGrid(2));
  ASSERT_TRUE(OpenUserFiles("ANNA", true, "geheim"));
  ASSERT_TRUE(WriteSavedGame("KLEIN", SavedState{}));
  ASSERT_TRUE(CloseUserFiles());
  ASSERT_TRUE(CloseWorld());
  EXPECT_EQ(Entries("WELT"), (std::vector<std::string>{"KLEIN.WHS", "KLEIN.WLT"}));
  EXPECT_EQ(Entries("USER"), (std::vector<std::string>{"ANNA.UIN", "ANNA.USR", "ANNA.UTC"}));
  NameList users;
  ListUsers(users);
  ASSERT_EQ(users.names.size(), 1u);
  EXPECT_EQ(users.names[0], "ANNA");
  ASSERT_TRUE(OpenUserFiles("ANNA", false, "geheim"));
  EXPECT_GE(ValueOf(FindWorldEntry("KLEIN")), 0);  // what was written is read back
}

// A file of the name in any spelling takes the name: no second world beside KLEIN.WLT.
TEST_F(CopiedDirectory, ANameIsTakenInAnySpelling) {
  EXPECT_TRUE(WorldNameTaken("KLEIN"));
  EXPECT_EQ(CreateWorld("KLEIN", "").end, FileEnd::NameTaken);
  EXPECT_EQ(Entries("WELT"), (std::vector<std::string>{"KLEIN.WHS", "KLEIN.WLT"}));
}

// Two files whose names differ only in case: neither is opened, neither is touched.
TEST_F(CopiedDirectory, TwoSpellingsOfOneNameTouchNeither) {
  WriteBytes("WELT/klein.wlt", Bytes({7}));
  const Bytes before = ReadBytes("WELT/KLEIN.WLT");
  const FileOutcome opened = OpenWorld("KLEIN");
  EXPECT_FALSE(opened);
  EXPECT_EQ(opened.code, 5);
  EXPECT_EQ(ReadBytes("WELT/KLEIN.WLT"), before);
  EXPECT_EQ(ReadBytes("WELT/klein.wlt"), Bytes({7}));
}

}  // namespace
}  // namespace morvane
