/*
 * Checks the world file, which is an 11-byte password block followed by areas of 750 bytes without
 * a stored count. The number of areas comes from the file size, and area n starts at 11 + (n - 1)
 * * 750. Most tests build files of chosen sizes or bytes, open them by name and compare what the
 * calls return with what is on disk. A world consists of a .wlt and a .whs file that are opened
 * and closed together, so tests that write the bytes themselves supply both.
 */
#include "storage/world_file.h"

#include <filesystem>

#include "storage/world_areas.h"
#include "storage_fixture.h"

namespace morvane {
namespace {

using WorldFile = StorageTest;

TEST_F(WorldFile, AFreshWorldHoldsOnlyItsPasswordAndGrowsByOneAreaPerAppend) {
  ASSERT_TRUE(CreateWorld("ALPHA", "Geheim"));
  EXPECT_TRUE(WorldIsOpen());
  EXPECT_EQ(ValueOf(AreaCount()), 0);
  EXPECT_EQ(ReadBytes("welt/ALPHA.wlt"), TextBlock("Geheim", 10));
  EXPECT_EQ(SizeOf("welt/ALPHA.whs"), 0);

  // Writing the area just behind the last one makes the file grow: 11 + 750 = 761, and 1511 after
  // the second.
  EXPECT_TRUE(WriteArea(1, NewAreaGrid()));
  EXPECT_EQ(SizeOf("welt/ALPHA.wlt"), 761);
  EXPECT_EQ(ValueOf(AreaCount()), 1);
  EXPECT_TRUE(WriteArea(2, FilledGrid(31)));
  EXPECT_EQ(SizeOf("welt/ALPHA.wlt"), 1511);
  EXPECT_EQ(ValueOf(AreaCount()), 2);
  EXPECT_EQ(ValueOf(ReadArea(1)), NewAreaGrid());
  EXPECT_EQ(ValueOf(ReadArea(2)), FilledGrid(31));

  EXPECT_TRUE(WriteArea(1, FilledGrid(41)));  // in place
  EXPECT_EQ(SizeOf("welt/ALPHA.wlt"), 1511);
  EXPECT_EQ(ValueOf(ReadArea(1)), FilledGrid(41));
  EXPECT_EQ(ValueOf(ReadArea(2)), FilledGrid(31));
}

// The name was free in the list the screen read, but another instance has made the world since
// (or left one of its files): creating it again leaves that world's files as they are.
TEST_F(WorldFile, CreatingANameWhoseFilesExistIsNameTakenAndChangesNothing) {
  // Either file alone makes the name taken, so each is tried without the other.
  for (const char* taken : {"welt/ALPHA.wlt", "welt/ALPHA.whs"}) {
    WriteBytes(taken, Bytes(13, 0x41));
    EXPECT_EQ(CreateWorld("ALPHA", "fremd"), FileOutcome::Failed(FileEnd::NameTaken, FileKind::World)) << taken;
    EXPECT_FALSE(WorldIsOpen());
    EXPECT_EQ(ReadBytes(taken), Bytes(13, 0x41)) << taken;
    std::filesystem::remove(taken);
  }
}

TEST_F(WorldFile, NamesAndPasswordsAreCutAndTheBytesBehindThemAreZeros) {
  ASSERT_TRUE(CreateWorld("LONGNAMEXYZ", "0123456789ABC"));
  EXPECT_TRUE(CloseWorld());
  EXPECT_EQ(ReadBytes("welt/LONGNAME.wlt"), TextBlock("0123456789", 10));
  ASSERT_TRUE(OpenWorld("LONGNAME"));
  // The typed password is cut to 10 characters as well, so the long form still matches what was
  // stored.
  EXPECT_TRUE(ValueOf(CheckWorldPassword("0123456789ABC")));
  EXPECT_TRUE(ChangeWorldPassword("0123456789", "ab"));
  // The shorter password leaves nothing of the old digits: the bytes behind "ab" are zeros again.
  EXPECT_EQ(ReadBytes("welt/LONGNAME.wlt"), TextBlock("ab", 10));
}

TEST_F(WorldFile, AreaCountFollowsTheFileSize) {
  // The count is the number of whole areas behind the password block, from 0 to 255. 1611 bytes
  // leave 1600 behind the block, which is 2 areas and a rest of 100; room for 300 areas still
  // counts as 255, the most a one-byte area number can name. A file shorter than the block has 0.
  const struct {
    std::size_t size;
    int count;
  } cases[] = {
      {5, 0}, {11, 0}, {760, 0}, {761, 1}, {11 + 2 * 750 + 100, 2}, {11 + 255 * 750, 255}, {11 + 300 * 750 + 3, 255}};
  for (const auto& c : cases) {
    WriteBytes("welt/SIZED.wlt", Bytes(c.size, 0));
    WriteBytes("welt/SIZED.whs", {});
    ASSERT_TRUE(OpenWorld("SIZED"));
    EXPECT_EQ(ValueOf(AreaCount()), c.count) << c.size << " bytes";
    EXPECT_TRUE(CloseWorld());
  }
}

TEST_F(WorldFile, AreasSitAtTheirExactOffsetsUpToArea255) {
  Bytes file(11 + 255 * 750, 0);
  // Area 45 starts at 11 + 44 * 750 = 33011. Reading area 44 as well shows that the area before it
  // is not touched by an offset that is too low.
  for (std::size_t i = 0; i < 750; ++i) file[33011 + i] = 45;  // area 45
  WriteBytes("welt/BIG.wlt", file);
  WriteBytes("welt/BIG.whs", {});
  ASSERT_TRUE(OpenWorld("BIG"));
  EXPECT_EQ(ValueOf(ReadArea(45)), FilledGrid(45));
  EXPECT_EQ(ValueOf(ReadArea(44)), FilledGrid(0));
  EXPECT_TRUE(WriteArea(255, FilledGrid(255)));
  EXPECT_TRUE(WriteArea(1, FilledGrid(1)));
  EXPECT_TRUE(CloseWorld());
  EXPECT_EQ(SizeOf("welt/BIG.wlt"), 190511 + 750);
  EXPECT_EQ(BytesAt("welt/BIG.wlt", 190511, 750), Bytes(750, 255));
  // The last byte of area 254, directly before area 255 at 11 + 254 * 750 = 190511, must stay as
  // it was.
  EXPECT_EQ(BytesAt("welt/BIG.wlt", 190510, 1), Bytes(1, 0));
  EXPECT_EQ(BytesAt("welt/BIG.wlt", 11, 750), Bytes(750, 1));
  EXPECT_EQ(BytesAt("welt/BIG.wlt", 0, 11), Bytes(11, 0));
}

// The game counts the areas again when it appends one: areas added through another handle since
// (the importer, another instance) stay, and so does every area before them.
TEST_F(WorldFile, AppendingGoesBehindTheAreasAddedMeanwhileAndStopsAt255) {
  ASSERT_TRUE(CreateWorld("GROW", "pw"));
  EXPECT_TRUE(WriteArea(1, FilledGrid(31)));
  EXPECT_EQ(ValueOf(AppendArea(FilledGrid(32))), 2);
  // GROW stays open in the game meanwhile. The two areas added here become 3 and 4, so a count
  // remembered from the append before would put the next area over number 3.
  ASSERT_TRUE(AddWorldAreas("GROW", "pw", [](const std::vector<AreaGrid>&) {
    return std::vector<AreaGrid>{FilledGrid(33), FilledGrid(34)};
  }));
  EXPECT_EQ(ValueOf(AppendArea(FilledGrid(35))), 5);
  EXPECT_EQ(ValueOf(AreaCount()), 5);
  for (std::uint8_t i = 1; i <= 5; ++i)
    EXPECT_EQ(ValueOf(ReadArea(i)), FilledGrid(static_cast<CellCode>(30 + i))) << int{i};
  EXPECT_TRUE(CloseWorld());

  // A partial area at the end is written over, as by every append; a full world takes none.
  const struct {
    std::size_t size;
    bool appended;
    // The number AppendArea returns; 0 when the world is full, since areas count from 1.
    int number;
  } cases[] = {{11 + 2 * 750 + 100, true, 3}, {11 + 254 * 750, true, 255}, {11 + 255 * 750, false, 0}};
  for (const auto& c : cases) {
    WriteBytes("welt/SIZED.wlt", Bytes(c.size, 7));
    WriteBytes("welt/SIZED.whs", {});
    ASSERT_TRUE(OpenWorld("SIZED"));
    const auto [outcome, n] = AppendArea(FilledGrid(41));
    EXPECT_TRUE(CloseWorld());
    Bytes expected(c.size, 7);
    if (c.appended) {
      EXPECT_EQ(outcome, FileOutcome{}) << c.size;
      // Cuts the expected bytes where the new area starts. For 1611 bytes that is 11 + 2 * 750 =
      // 1511, so the 100 bytes of the partial area go and the file ends at 2261.
      expected.resize(11 + static_cast<std::size_t>(c.number - 1) * 750);
      expected.insert(expected.end(), 750, 41);
    } else {
      EXPECT_EQ(outcome, FileOutcome::Failed(FileEnd::TooManyAreas, FileKind::World)) << c.size;
    }
    EXPECT_EQ(n, c.number) << c.size;
    EXPECT_EQ(ReadBytes("welt/SIZED.wlt"), expected) << c.size;
  }
}

TEST_F(WorldFile, PasswordsCompareExactly) {
  const struct {
    const char* stored;
    const char* typed;
    bool equal;
  } cases[] = {{"Abc", "Abc", true}, {"Abc", "abc", false}, {"Abc", "ABC", false}, {"Abc", "Abcd", false},
               {"Abc", "Ab", false}, {"", "", true},        {"", "a", false},      {"x", "", false}};
  for (const auto& c : cases) {
    ASSERT_TRUE(CreateWorld("PW", c.stored));
    EXPECT_EQ(ValueOf(CheckWorldPassword(c.typed)), c.equal) << '"' << c.stored << "\" vs \"" << c.typed << '"';
    EXPECT_TRUE(CloseWorld());
    // CreateWorld would refuse the name in the next round if one of the two files were left.
    std::filesystem::remove("welt/PW.wlt");
    std::filesystem::remove("welt/PW.whs");
  }
}

TEST_F(WorldFile, PasswordsWrittenByOtherProgramsAreReadByTheirLengthAlone) {
  Bytes file = {3, 'a', 'b', 'c', 'X', 'Y', 'Z', 1, 2, 3, 4};  // junk behind the text
  WriteBytes("welt/OTHER.wlt", file);
  WriteBytes("welt/OTHER.whs", {});
  ASSERT_TRUE(OpenWorld("OTHER"));
  EXPECT_TRUE(ValueOf(CheckWorldPassword("abc")));
  // The bytes in the file do spell abcXYZ, but the length byte 3 ends the password after abc.
  EXPECT_FALSE(ValueOf(CheckWorldPassword("abcXYZ")));
}

TEST_F(WorldFile, ChangingThePasswordNeedsTheOldOne) {
  ASSERT_TRUE(CreateWorld("W", "alt"));
  EXPECT_TRUE(WriteArea(1, NewAreaGrid()));
  Bytes before = ReadBytes("welt/W.wlt");
  EXPECT_EQ(ChangeWorldPassword("ALT", "neu"), FileOutcome::Failed(FileEnd::InvalidPassword, FileKind::World));
  // Compares the whole file, so a refused change may touch neither the password block nor the
  // area.
  EXPECT_EQ(ReadBytes("welt/W.wlt"), before);

  EXPECT_TRUE(ChangeWorldPassword("alt", "neu"));
  EXPECT_TRUE(ValueOf(CheckWorldPassword("neu")));
  EXPECT_FALSE(ValueOf(CheckWorldPassword("alt")));
  EXPECT_EQ(ValueOf(ReadArea(1)), NewAreaGrid());
}

TEST_F(WorldFile, OpenFailuresNameTheFileAndLeaveNothingOpen) {
  WriteBytes("welt/HALF.wlt", Bytes(11, 0));          // no highscore file
  std::filesystem::create_directory("welt/DIR.whs");  // a name taken by a directory
  EXPECT_EQ(OpenWorld("NONE"), FileOutcome::Failed(FileEnd::OpenFailed, FileKind::World, 2));
  EXPECT_FALSE(WorldIsOpen());
  // The world file opens and the highscore file is the one reported. The count of 0 below shows
  // that the first was closed again.
  EXPECT_EQ(OpenWorld("HALF"), FileOutcome::Failed(FileEnd::OpenFailed, FileKind::WorldHighscore, 2));
  EXPECT_EQ(OpenFileCount(), 0);
  // A directory takes the name just as a file does, and no .wlt file may be left from the attempt.
  EXPECT_EQ(CreateWorld("DIR", "pw"), FileOutcome::Failed(FileEnd::NameTaken, FileKind::World));
  EXPECT_EQ(OpenFileCount(), 0);
  EXPECT_EQ(SizeOf("welt/DIR.wlt"), -1);
}

TEST_F(WorldFile, ReadingAnAreaBeyondTheEndIsFatal) {
  // 861 bytes: area 2 starts at 761 and has only 100 of its 750 bytes, area 3 would start at 1511,
  // behind the end. Both must fail, so that no partly filled grid passes for an area.
  WriteBytes("welt/SHORT.wlt", Bytes(11 + 750 + 100, 0));
  WriteBytes("welt/SHORT.whs", {});
  ASSERT_TRUE(OpenWorld("SHORT"));
  EXPECT_EQ(AccessFailureOf(ReadArea(2).outcome), 100);  // partly there
  EXPECT_EQ(AccessFailureOf(ReadArea(3).outcome), 100);  // wholly beyond
}

}  // namespace
}  // namespace morvane
