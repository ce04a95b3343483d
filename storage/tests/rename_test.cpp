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
    data.resize(11 + 46, 0x46);
    WriteBytes("user/ANNA.usr", data);
    WriteBytes("user/ANNA.utc", Bytes(1024, 0x10));
    WriteBytes("user/ANNA.uin", Bytes(13, 0x13));
    ASSERT_TRUE(OpenUserFiles("ANNA", false, "pw"));
  }
  void MakeWorld() {
    ASSERT_TRUE(CreateWorld("ALT", "wpw"));
    WriteArea(1, FilledGrid(31));
  }

  RunResult Run(const std::function<void()>& body) { return RunHeadless(body); }

  // The German stop line, then the line of the abnormal end with error number 0.
  bool IsStopLine(const std::vector<std::string>& lines) const {
    return lines.size() == 2 &&
           lines[0] ==
               "Das Programm wurde aufgrund eines unvorhergesehenen Ausnamefehlers bei der Dateibehandlung beendet." &&
           lines[1].starts_with("Runtime error 0 at ") && lines[1].ends_with(".");
  }
};

TEST_F(RenameTest, UserWithTheRightPasswordMovesAllThreeFilesAndStaysLoggedIn) {
  MakeUser();
  const Bytes data = ReadBytes("user/ANNA.usr");
  bool renamed = false;
  ASSERT_EQ(Run([&] { renamed = ShowOutcome(RenameUser("BERTA", "pw")); }).end, RunEnd::Returned);
  EXPECT_TRUE(renamed);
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
  AnswerMessage();
  AnswerMessage();
  bool userRenamed = true, worldRenamed = true;
  ASSERT_EQ(Run([&] {
              userRenamed = ShowOutcome(RenameUser("BERTA", "PW"));
              worldRenamed = ShowOutcome(RenameWorld("ALT", "NEU", "pw"));
            }).end,
            RunEnd::Returned);
  EXPECT_FALSE(userRenamed);
  EXPECT_FALSE(worldRenamed);
  ASSERT_EQ(shown_.size(), 2u);
  EXPECT_TRUE(Shown(0, Cp437("Das eingegebene Passwort ist ungültig.")));
  EXPECT_TRUE(Shown(1, Cp437("Das eingegebene Passwort ist ungültig.")));
  EXPECT_EQ(SizeOf("user/BERTA.usr"), -1);
  EXPECT_EQ(SizeOf("welt/NEU.wlt"), -1);
  EXPECT_EQ(CurrentUserFileName(), "ANNA");
  EXPECT_TRUE(UserFilesOpen());
  EXPECT_TRUE(WorldIsOpen());
  EXPECT_EQ(ReadArea(1), FilledGrid(31));
}

TEST_F(RenameTest, WorldWithTheRightPasswordMovesBothFilesAndStaysOpen) {
  MakeWorld();
  bool renamed = false;
  ASSERT_EQ(Run([&] { renamed = ShowOutcome(RenameWorld("ALT", "NEU", "wpw")); }).end, RunEnd::Returned);
  EXPECT_TRUE(renamed);
  EXPECT_EQ(SizeOf("welt/ALT.wlt"), -1);
  EXPECT_EQ(SizeOf("welt/ALT.whs"), -1);
  EXPECT_EQ(SizeOf("welt/NEU.wlt"), 761);
  EXPECT_EQ(SizeOf("welt/NEU.whs"), 0);
  EXPECT_TRUE(WorldIsOpen());
  EXPECT_EQ(ReadArea(1), FilledGrid(31));
}

// A name counts as taken when any of its files exists (a leftover of another user or world): the
// rename shows the message of a listed name, renames nothing and leaves the files open.
TEST_F(RenameTest, ANameWithAnyOfItsFilesIsTakenAndNothingIsRenamed) {
  MakeUser();
  MakeWorld();
  for (const char* stray : {"user/BERTA.usr", "user/BERTA.utc", "user/BERTA.uin"}) {
    SCOPED_TRACE(stray);
    shown_.clear();
    WriteBytes(stray, {1, 2, 3});
    AnswerMessage();
    RunResult end = Run([&] { EXPECT_FALSE(ShowOutcome(RenameUser("BERTA", "pw"))); });
    EXPECT_EQ(end.end, RunEnd::Returned);
    EXPECT_TRUE(Shown(0, "Der eingegebene Benutzer-Name"));
    EXPECT_EQ(ReadBytes(stray), (Bytes{1, 2, 3}));
    EXPECT_EQ(SizeOf("user/ANNA.usr"), 57);
    EXPECT_EQ(SizeOf("user/ANNA.utc"), 1024);
    EXPECT_EQ(SizeOf("user/ANNA.uin"), 13);
    EXPECT_EQ(CurrentUserFileName(), "ANNA");
    EXPECT_TRUE(UserFilesOpen());
    EXPECT_EQ(OpenFileCount(), 5);
    std::filesystem::remove(stray);
  }
  for (const char* stray : {"welt/NEU.wlt", "welt/NEU.whs"}) {
    SCOPED_TRACE(stray);
    shown_.clear();
    WriteBytes(stray, {9});
    AnswerMessage();
    RunResult end = Run([&] { EXPECT_FALSE(ShowOutcome(RenameWorld("ALT", "NEU", "wpw"))); });
    EXPECT_EQ(end.end, RunEnd::Returned);
    EXPECT_TRUE(Shown(0, "Der eingegebene Welt-Name"));
    EXPECT_EQ(ReadBytes(stray), Bytes{9});
    EXPECT_EQ(SizeOf("welt/ALT.wlt"), 761);
    EXPECT_TRUE(WorldIsOpen());
    EXPECT_EQ(OpenFileCount(), 5);
    std::filesystem::remove(stray);
  }
}

}  // namespace
}  // namespace morvane
