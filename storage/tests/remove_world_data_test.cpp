#include "storage/remove_world_data.h"

#include <map>
#include <string>
#include <vector>

#include "storage/name_lists.h"
#include "storage_fixture.h"

namespace morvane {
namespace {

constexpr std::size_t kSavedGame = 781;
constexpr std::size_t kBestTimes = 46;

void PutInt32(Bytes& bytes, std::size_t at, std::int32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

// A block whose bytes all hold `tag`, so that every copy can be told apart.
Bytes Block(std::size_t size, std::uint8_t tag) { return Bytes(size, tag); }

void Append(Bytes& to, const Bytes& more) { to.insert(to.end(), more.begin(), more.end()); }

Bytes Toc(const std::map<int, std::int32_t>& slots) {
  Bytes toc(1024, 0);
  for (auto [slot, offset] : slots) PutInt32(toc, 4 * static_cast<std::size_t>(slot), offset);
  return toc;
}

Bytes IndexEntry(const std::string& world, std::int32_t toc) {
  Bytes entry = TextBlock(world, 8);
  entry.resize(13, 0);
  PutInt32(entry, 9, toc);
  return entry;
}

// The password block as a user's file may hold it: "pw" and leftovers behind the text.
const Bytes kPasswordBlock = {2, 'p', 'w', 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0x11, 0x22, 0x33};

class RemoveWorldDataTest : public StorageTest {
 protected:
  // Three worlds, their blocks scattered in the data file, one TOC record and one block that no
  // entry reaches: AAA (saved game, area 2), BBB (saved game, area 1), CCC (areas 3 and 1).
  void WriteScatteredUser() {
    Bytes data = kPasswordBlock;
    auto place = [&](const Bytes& block) {
      auto at = static_cast<std::int32_t>(data.size());
      Append(data, block);
      return at;
    };
    const std::int32_t gameB = place(Block(kSavedGame, 0xB0));
    const std::int32_t timesC3 = place(Block(kBestTimes, 0xC3));
    const std::int32_t gameA = place(Block(kSavedGame, 0xA0));
    const std::int32_t orphan = place(Block(kBestTimes, 0xEE));
    const std::int32_t timesA2 = place(Block(kBestTimes, 0xA2));
    const std::int32_t timesC1 = place(Block(kBestTimes, 0xC1));
    const std::int32_t timesB1 = place(Block(kBestTimes, 0xB1));
    Bytes toc = Toc({{1, timesC1}, {3, timesC3}});  // record 0: CCC
    Append(toc, Toc({{0, orphan}}));                // record 1: reached by no entry
    Append(toc, Toc({{0, gameB}, {1, timesB1}}));   // record 2: BBB
    Append(toc, Toc({{0, gameA}, {2, timesA2}}));   // record 3: AAA
    Bytes index = IndexEntry("AAA", 3);
    Append(index, IndexEntry("BBB", 2));
    Append(index, IndexEntry("CCC", 0));
    WriteBytes("user/ANNA.usr", data);
    WriteBytes("user/ANNA.utc", toc);
    WriteBytes("user/ANNA.uin", index);
  }

  void ExpectNoTemporaryFiles() {
    for (const char* path : {"user/temp.tsr", "user/temp.ttc", "user/temp.tin"}) EXPECT_EQ(SizeOf(path), -1) << path;
  }

  // Runs the removal, which is to end with `expected`; false after a failed access, which the game
  // does not go on after.
  bool Remove(const std::string& world, const std::string& password, FileOutcome expected = {}) {
    const FileOutcome removed = RemoveWorldData(world, password);
    if (removed.AccessFailed()) return false;
    EXPECT_EQ(removed, expected);
    return true;
  }
};

TEST_F(RemoveWorldDataTest, RemovingTheMiddleWorldLeavesCompactFilesInIndexOrder) {
  WriteScatteredUser();
  ASSERT_TRUE(OpenUserFiles("ANNA", false, "pw"));
  ASSERT_TRUE(Remove("BBB", "pw"));

  Bytes data = kPasswordBlock;  // all 11 bytes as stored
  Append(data, Block(kSavedGame, 0xA0));
  Append(data, Block(kBestTimes, 0xA2));
  Append(data, Block(kBestTimes, 0xC1));  // ascending area order
  Append(data, Block(kBestTimes, 0xC3));
  EXPECT_EQ(ReadBytes("user/ANNA.usr"), data);
  Bytes toc = Toc({{0, 11}, {2, 792}});
  Append(toc, Toc({{1, 838}, {3, 884}}));
  EXPECT_EQ(ReadBytes("user/ANNA.utc"), toc);
  Bytes index = IndexEntry("AAA", 0);
  Append(index, IndexEntry("CCC", 1));
  EXPECT_EQ(ReadBytes("user/ANNA.uin"), index);
  ExpectNoTemporaryFiles();

  // The user's files are open again under the user's name.
  EXPECT_TRUE(UserFilesOpen());
  EXPECT_EQ(CurrentUserFileName(), "ANNA");
  EXPECT_EQ(ValueOf(FindWorldEntry("AAA")), 0);
  EXPECT_EQ(ValueOf(FindWorldEntry("BBB")), -1);
  EXPECT_EQ(ValueOf(FindWorldEntry("CCC")), 1);
  NameList worlds;
  EXPECT_TRUE(ListUserWorlds(worlds));
  EXPECT_EQ(worlds.names, (std::vector<NameString>{"AAA", "CCC"}));
}

TEST_F(RemoveWorldDataTest, RemovingTheOnlyWorldLeavesAFreshUser) {
  Bytes data = kPasswordBlock;
  Append(data, Block(kSavedGame, 0x55));
  WriteBytes("user/ANNA.usr", data);
  WriteBytes("user/ANNA.utc", Toc({{0, 11}}));
  WriteBytes("user/ANNA.uin", IndexEntry("SOLO", 0));
  ASSERT_TRUE(OpenUserFiles("ANNA", false, "pw"));
  ASSERT_TRUE(Remove("SOLO", "pw"));
  EXPECT_EQ(ReadBytes("user/ANNA.usr"), kPasswordBlock);
  EXPECT_EQ(SizeOf("user/ANNA.utc"), 0);
  EXPECT_EQ(SizeOf("user/ANNA.uin"), 0);
  ExpectNoTemporaryFiles();
  EXPECT_TRUE(UserFilesOpen());
}

TEST_F(RemoveWorldDataTest, AWorldNotInTheIndexStillRebuildsTheFiles) {
  WriteScatteredUser();
  ASSERT_TRUE(OpenUserFiles("ANNA", false, "pw"));
  ASSERT_TRUE(Remove("ZZZ", "pw"));
  // Everything but the unreached block and TOC record: 11 + 2 * 781 + 4 * 46 bytes.
  EXPECT_EQ(SizeOf("user/ANNA.usr"), 11 + 2 * 781 + 4 * 46);
  EXPECT_EQ(SizeOf("user/ANNA.utc"), 3 * 1024);
  EXPECT_EQ(ValueOf(FindWorldEntry("BBB")), 1);
}

TEST_F(RemoveWorldDataTest, AWrongPasswordChangesNothingAndMakesNoTemporaryFile) {
  WriteScatteredUser();
  const Bytes data = ReadBytes("user/ANNA.usr"), toc = ReadBytes("user/ANNA.utc"), index = ReadBytes("user/ANNA.uin");
  ASSERT_TRUE(OpenUserFiles("ANNA", false, "pw"));
  ASSERT_TRUE(Remove("BBB", "PW", FileOutcome::Failed(FileEnd::InvalidPassword, FileKind::User)));
  EXPECT_EQ(ReadBytes("user/ANNA.usr"), data);
  EXPECT_EQ(ReadBytes("user/ANNA.utc"), toc);
  EXPECT_EQ(ReadBytes("user/ANNA.uin"), index);
  ExpectNoTemporaryFiles();
  EXPECT_EQ(ValueOf(FindWorldEntry("BBB")), 2);  // still open
}

TEST_F(RemoveWorldDataTest, ATemporaryFileThatCannotBeMadeLeavesTheUserAsHeWas) {
  WriteScatteredUser();
  const Bytes data = ReadBytes("user/ANNA.usr");
  std::filesystem::create_directory("user/temp.ttc");  // cannot be created as a file
  ASSERT_TRUE(OpenUserFiles("ANNA", false, "pw"));
  ASSERT_TRUE(Remove("BBB", "pw", FileOutcome::Failed(FileEnd::OpenFailed, FileKind::Temporary, 5)));
  EXPECT_EQ(ReadBytes("user/ANNA.usr"), data);
  EXPECT_EQ(ValueOf(FindWorldEntry("BBB")), 2);
  EXPECT_EQ(SizeOf("user/temp.tsr"), 0);  // made before the failure, left behind empty
}

// Many worlds with the best times of every area, laid out world by world (the copy reads a few
// long runs, across several pieces of the new file) or area by area (thousands of single blocks:
// the old file is read whole). Either way the files come out the same.
enum class Layout { WorldByWorld, AreaByArea };

class RemoveFromLargeUserTest : public RemoveWorldDataTest, public ::testing::WithParamInterface<Layout> {};

TEST_P(RemoveFromLargeUserTest, BothWaysOfCopyingGiveTheSameFiles) {
  constexpr int kWorlds = 30, kAreas = 255, kRemoved = 11;
  // Block bytes: the world, the area and a running count, so that no two are alike.
  auto blockOf = [](int world, int area, std::size_t size) {
    Bytes block(size);
    for (std::size_t i = 0; i < size; ++i) block[i] = static_cast<std::uint8_t>(world * 31 + area * 7 + i);
    return block;
  };
  auto name = [](int world) { return "W" + std::to_string(100 + world); };
  auto hasSavedGame = [](int world) { return world % 3 == 0; };

  Bytes data = kPasswordBlock;
  std::vector<std::map<int, std::int32_t>> slots(kWorlds);
  auto place = [&](int world, int slot, std::size_t size) {
    slots[static_cast<std::size_t>(world)][slot] = static_cast<std::int32_t>(data.size());
    Append(data, blockOf(world, slot, size));
  };
  if (GetParam() == Layout::WorldByWorld) {
    for (int w = 0; w < kWorlds; ++w) {
      if (hasSavedGame(w)) place(w, 0, kSavedGame);
      for (int a = 1; a <= kAreas; ++a) place(w, a, kBestTimes);
    }
  } else {
    for (int a = 1; a <= kAreas; ++a) {
      for (int w = kWorlds - 1; w >= 0; --w) place(w, a, kBestTimes);
    }
    for (int w = 0; w < kWorlds; ++w) {
      if (hasSavedGame(w)) place(w, 0, kSavedGame);
    }
  }
  // TOC records in the opposite order of the index.
  Bytes toc, index;
  for (int w = kWorlds - 1; w >= 0; --w) Append(toc, Toc(slots[static_cast<std::size_t>(w)]));
  for (int w = 0; w < kWorlds; ++w) Append(index, IndexEntry(name(w), kWorlds - 1 - w));
  WriteBytes("user/ANNA.usr", data);
  WriteBytes("user/ANNA.utc", toc);
  WriteBytes("user/ANNA.uin", index);
  ASSERT_TRUE(OpenUserFiles("ANNA", false, "pw"));
  ASSERT_TRUE(Remove(name(kRemoved), "pw"));

  Bytes wantData = kPasswordBlock, wantToc, wantIndex;
  std::int32_t record = 0;
  for (int w = 0; w < kWorlds; ++w) {
    if (w == kRemoved) continue;
    std::map<int, std::int32_t> at;
    for (int slot = hasSavedGame(w) ? 0 : 1; slot <= kAreas; ++slot) {
      at[slot] = static_cast<std::int32_t>(wantData.size());
      Append(wantData, blockOf(w, slot, slot == 0 ? kSavedGame : kBestTimes));
    }
    Append(wantToc, Toc(at));
    Append(wantIndex, IndexEntry(name(w), record++));
  }
  EXPECT_EQ(ReadBytes("user/ANNA.usr"), wantData);
  EXPECT_EQ(ReadBytes("user/ANNA.utc"), wantToc);
  EXPECT_EQ(ReadBytes("user/ANNA.uin"), wantIndex);
  ExpectNoTemporaryFiles();
}

INSTANTIATE_TEST_SUITE_P(Layouts, RemoveFromLargeUserTest, ::testing::Values(Layout::WorldByWorld, Layout::AreaByArea));

// A block that reaches past the end of the data file fails with 100 (a failed read, which the game
// ends on) in either way of copying, before any of the user's files is touched.
TEST_F(RemoveWorldDataTest, ABlockPastTheEndOfTheDataFileEndsWith100) {
  WriteScatteredUser();
  Bytes toc = ReadBytes("user/ANNA.utc");
  PutInt32(toc, 3 * 1024 + 8, static_cast<std::int32_t>(SizeOf("user/ANNA.usr") - 20));  // AAA, area 2
  WriteBytes("user/ANNA.utc", toc);
  const Bytes data = ReadBytes("user/ANNA.usr");
  ASSERT_TRUE(OpenUserFiles("ANNA", false, "pw"));
  EXPECT_EQ(AccessFailureOf(RemoveWorldData("BBB", "pw")), 100);
  EXPECT_EQ(ReadBytes("user/ANNA.usr"), data);
  EXPECT_EQ(ReadBytes("user/ANNA.utc"), toc);
}

}  // namespace
}  // namespace morvane
