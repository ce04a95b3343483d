/*
 * Checks that a rename moves a user's or a world's files together and leaves them open, and that a
 * refused rename changes nothing. RenameUser is given only the new name and acts on the user who
 * is logged in, so MakeUser has to run first; RenameWorld is told the old name as well. Results
 * are checked twice: by size or bytes on disk, and through the storage calls that work on the
 * files still open.
 */
#include "storage/rename.h"

#include <filesystem>

#include "storage_fixture.h"

namespace morvane {
namespace {

class RenameTest : public StorageTest {
 protected:
  // A user with some data in all three files, logged in.
  void MakeUser() {
    Bytes data = TextBlock("pw", 10);
    // Lengthens the 11-byte password block to 57 bytes, so that a rename which kept only the
    // password would be noticed.
    data.resize(11 + 46, 0x46);
    WriteBytes("user/ANNA.usr", data);
    WriteBytes("user/ANNA.utc", Bytes(1024, 0x10));
    WriteBytes("user/ANNA.uin", Bytes(13, 0x13));
    ASSERT_TRUE(OpenUserFiles("ANNA", false, "pw"));
  }
  void MakeWorld() {
    ASSERT_TRUE(CreateWorld("ALT", "wpw"));
    EXPECT_TRUE(WriteArea(1, FilledGrid(31)));
  }
};

TEST_F(RenameTest, UserWithTheRightPasswordMovesAllThreeFilesAndStaysLoggedIn) {
  MakeUser();
  const Bytes data = ReadBytes("user/ANNA.usr");
  EXPECT_TRUE(RenameUser("BERTA", "pw"));
  EXPECT_EQ(ReadBytes("user/BERTA.usr"), data);
  EXPECT_EQ(ReadBytes("user/BERTA.utc"), Bytes(1024, 0x10));
  EXPECT_EQ(ReadBytes("user/BERTA.uin"), Bytes(13, 0x13));
  for (const char* old : {"user/ANNA.usr", "user/ANNA.utc", "user/ANNA.uin"}) EXPECT_EQ(SizeOf(old), -1) << old;
  EXPECT_TRUE(UserFilesOpen());
  EXPECT_EQ(CurrentUserFileName(), "BERTA");
}

TEST_F(RenameTest, AWrongPasswordChangesNothing) {
  MakeUser();
  MakeWorld();
  // Differs from the stored password in case only. The world is tried next with the user's
  // password instead of its own "wpw". Both calls run before the checks, so the state below is the
  // one after two refusals.
  const FileOutcome userRenamed = RenameUser("BERTA", "PW");
  const FileOutcome worldRenamed = RenameWorld("ALT", "NEU", "pw");
  EXPECT_EQ(userRenamed, FileOutcome::Failed(FileEnd::InvalidPassword, FileKind::User));
  EXPECT_EQ(worldRenamed, FileOutcome::Failed(FileEnd::InvalidPassword, FileKind::World));
  EXPECT_EQ(SizeOf("user/BERTA.usr"), -1);
  EXPECT_EQ(SizeOf("welt/NEU.wlt"), -1);
  EXPECT_EQ(CurrentUserFileName(), "ANNA");
  EXPECT_TRUE(UserFilesOpen());
  EXPECT_TRUE(WorldIsOpen());
  EXPECT_EQ(ValueOf(ReadArea(1)), FilledGrid(31));
}

TEST_F(RenameTest, WorldWithTheRightPasswordMovesBothFilesAndStaysOpen) {
  MakeWorld();
  EXPECT_TRUE(RenameWorld("ALT", "NEU", "wpw"));
  EXPECT_EQ(SizeOf("welt/ALT.wlt"), -1);
  EXPECT_EQ(SizeOf("welt/ALT.whs"), -1);
  // 11 bytes of password block plus one area of 750 cells.
  EXPECT_EQ(SizeOf("welt/NEU.wlt"), 761);
  EXPECT_EQ(SizeOf("welt/NEU.whs"), 0);
  EXPECT_TRUE(WorldIsOpen());
  EXPECT_EQ(ValueOf(ReadArea(1)), FilledGrid(31));
}

// A name counts as taken when any of its files exists (a leftover of another user or world): the
// rename reports the name as taken, renames nothing and leaves the files open.
TEST_F(RenameTest, ANameWithAnyOfItsFilesIsTakenAndNothingIsRenamed) {
  MakeUser();
  MakeWorld();
  for (const char* stray : {"user/BERTA.usr", "user/BERTA.utc", "user/BERTA.uin"}) {
    SCOPED_TRACE(stray);
    WriteBytes(stray, {1, 2, 3});
    EXPECT_EQ(RenameUser("BERTA", "pw"), FileOutcome::Failed(FileEnd::NameTaken, FileKind::User));
    EXPECT_EQ(ReadBytes(stray), (Bytes{1, 2, 3}));
    EXPECT_EQ(SizeOf("user/ANNA.usr"), 57);
    EXPECT_EQ(SizeOf("user/ANNA.utc"), 1024);
    EXPECT_EQ(SizeOf("user/ANNA.uin"), 13);
    EXPECT_EQ(CurrentUserFileName(), "ANNA");
    EXPECT_TRUE(UserFilesOpen());
    // Three files of the user and two of the world: the refused rename has neither closed one nor
    // left another open.
    EXPECT_EQ(OpenFileCount(), 5);
    // Without this the next round would find two strays, and a rename that overlooked the .utc or
    // .uin file would still be refused because of the .usr file.
    std::filesystem::remove(stray);
  }
  for (const char* stray : {"welt/NEU.wlt", "welt/NEU.whs"}) {
    SCOPED_TRACE(stray);
    WriteBytes(stray, {9});
    EXPECT_EQ(RenameWorld("ALT", "NEU", "wpw"), FileOutcome::Failed(FileEnd::NameTaken, FileKind::World));
    EXPECT_EQ(ReadBytes(stray), Bytes{9});
    EXPECT_EQ(SizeOf("welt/ALT.wlt"), 761);
    EXPECT_TRUE(WorldIsOpen());
    EXPECT_EQ(OpenFileCount(), 5);
    std::filesystem::remove(stray);
  }
}

}  // namespace
}  // namespace morvane
