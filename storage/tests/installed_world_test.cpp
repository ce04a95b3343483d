// A world the administrator installed: its world file is one the program may read but not write.
// The tests run as root, to whom every mode is writable, so the file layer's table stands in for
// the modes: it refuses the opens for writing of the installed world file (and every open of an
// unreadable one) as the system refuses them to a player.
#include <fcntl.h>

#include <cerrno>
#include <filesystem>

#include "platform/system_calls.h"
#include "storage/highscores.h"
#include "storage/rename.h"
#include "storage/world_areas.h"
#include "storage_fixture.h"

namespace morvane {
namespace {

constexpr const char* kInstalledPath = "welt/SAMPLE.wlt";
constexpr const char* kUnreadablePath = "welt/SECRET.wlt";

int OpenAsAPlayer(const std::string& path, int flags, int& fd) {
  const bool writing = (flags & O_ACCMODE) != O_RDONLY;
  if (path == kUnreadablePath || (path == kInstalledPath && writing)) {
    fd = -1;
    return EACCES;
  }
  return SystemFileCalls().open(path, flags, fd);
}

class InstalledWorld : public StorageTest {
 protected:
  void SetUp() override {
    for (const char* name : {"SAMPLE", "SECRET"}) {
      ASSERT_TRUE(MakeWorld(name, "", {FilledGrid(31)}, false));
    }
    FileSystemCalls calls = SystemFileCalls();
    calls.open = OpenAsAPlayer;
    previous_ = InstallFileSystemCalls(calls);
  }
  void TearDown() override {
    StorageTest::TearDown();
    InstallFileSystemCalls(previous_);
  }
  FileSystemCalls previous_{};
};

TEST_F(InstalledWorld, IsPlayedAndScoredButNeitherRenamedNorGivenAPassword) {
  const Bytes world = ReadBytes(kInstalledPath);
  ASSERT_TRUE(OpenWorld("SAMPLE"));
  EXPECT_TRUE(WorldIsInstalled());
  EXPECT_EQ(ValueOf(AreaCount()), 1);
  EXPECT_EQ(ValueOf(ReadArea(1)), FilledGrid(31));
  EXPECT_TRUE(ValueOf(CheckWorldPassword("")));

  // The top-ten list is every player's: it is written as in any world.
  EXPECT_TRUE(UpdateAreaHighscores(1, [](AreaHighscores& list) { list[0] = {"ANNA", 1234}; }));
  EXPECT_EQ(ValueOf(ReadAreaHighscores(1))[0], (HighscoreEntry{"ANNA", 1234}));
  EXPECT_EQ(SizeOf("welt/SAMPLE.whs"), 156);

  // The empty password is known to everybody, and still nobody takes the world.
  const FileOutcome installed = FileOutcome::Failed(FileEnd::WorldInstalled, FileKind::World);
  EXPECT_EQ(ChangeWorldPassword("", "meins"), installed);
  EXPECT_EQ(RenameWorld("SAMPLE", "MEINS", ""), installed);
  EXPECT_TRUE(WorldIsInstalled());
  EXPECT_EQ(ValueOf(ReadArea(1)), FilledGrid(31));
  EXPECT_EQ(ReadBytes(kInstalledPath), world);
  EXPECT_FALSE(std::filesystem::exists("welt/MEINS.wlt"));
  EXPECT_FALSE(std::filesystem::exists("welt/MEINS.whs"));
  EXPECT_TRUE(CloseWorld());
  EXPECT_FALSE(WorldIsInstalled());
}

TEST_F(InstalledWorld, AWorldOfThePlayersStaysTheirsAndAnUnreadableOneIsNotOpened) {
  ASSERT_TRUE(CreateWorld("EIGEN", ""));
  EXPECT_FALSE(WorldIsInstalled());
  EXPECT_TRUE(ChangeWorldPassword("", "pw"));
  EXPECT_TRUE(RenameWorld("EIGEN", "MEINE", "pw"));
  EXPECT_FALSE(WorldIsInstalled());
  EXPECT_EQ(ReadBytes("welt/MEINE.wlt"), TextBlock("pw", 10));
  EXPECT_TRUE(CloseWorld());

  // Opened after an installed one, a world of the players' is written again.
  ASSERT_TRUE(OpenWorld("SAMPLE"));
  EXPECT_TRUE(CloseWorld());
  ASSERT_TRUE(OpenWorld("MEINE"));
  EXPECT_FALSE(WorldIsInstalled());
  EXPECT_TRUE(CloseWorld());

  EXPECT_EQ(OpenWorld("SECRET"), FileOutcome::Failed(FileEnd::OpenFailed, FileKind::World, 5));
  EXPECT_FALSE(WorldIsOpen());
  EXPECT_EQ(OpenFileCount(), 0);
}

// Root's worlds made by the tools are installed: the world file 0640, which the group only reads.
TEST_F(InstalledWorld, MadeInstalledTheWorldFileIsReadOnlyForTheGroup) {
  ASSERT_TRUE(MakeWorld("ROOTS", "pw", {FilledGrid(31)}, false, true));
  namespace fs = std::filesystem;
  EXPECT_EQ(fs::status("welt/ROOTS.wlt").permissions() & fs::perms::all, fs::perms(0640));
  EXPECT_EQ(fs::status("welt/ROOTS.whs").permissions(), fs::status("welt/SAMPLE.whs").permissions());
  EXPECT_EQ(ReadBytes("welt/ROOTS.wlt").size(), 761u);
}

}  // namespace
}  // namespace morvane
