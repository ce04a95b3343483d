// The file layer's root: in the shared game directory paths from that directory alone, no link
// followed in any part of a path, new files 0660 whatever the umask was; in a tool's game
// directory paths from there, links followed as in the working directory, which stays as it was.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files.h"
#include "testing/temp_dir.h"

namespace morvane {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;
using Bytes = std::vector<std::uint8_t>;

// A working directory with welt/ and user/ of its own, and beside it in `shared` the game
// directory in use; the working directory and the umask come back afterwards.
class SharedDirectory : public ::testing::Test {
 protected:
  void SetUp() override {
    previousMask_ = ::umask(0);
    fs::create_directory(outside_);
    fs::create_directories(shared_ / "welt");
    fs::create_directories(shared_ / "user");
    WriteBytes("welt/CWD.wlt", Bytes({1}));
    WriteBytes((shared_ / "welt/A.wlt").string(), Bytes({2}));
    WriteBytes((outside_ / "B.wlt").string(), Bytes({3}));
    ASSERT_EQ(UseSharedGameDirectory(shared_.string()), 0);
  }
  void TearDown() override {
    UseWorkingDirectory();
    ::umask(previousMask_);
  }

  TempDir dir_;
  fs::path shared_ = dir_.Path() / "shared";
  fs::path outside_ = dir_.Path() / "outside";
  mode_t previousMask_ = 0;
};

TEST_F(SharedDirectory, PathsAreTakenFromItAloneAndNewFilesAre0660) {
  EXPECT_TRUE(FileExists("welt/A.wlt"));
  EXPECT_FALSE(FileExists("welt/CWD.wlt"));
  EXPECT_EQ(ListDirectory("welt", ".wlt"), std::vector<std::string>{"A"});
  FileHandle f;
  ASSERT_EQ(FileCreateNew(f, "user/NEU.usr", 1), 0);  // the umask was 0
  FileClose(f);
  struct stat st {};
  ASSERT_EQ(::stat((shared_ / "user/NEU.usr").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0660u);
  EXPECT_EQ(FileRename("user/NEU.usr", "user/ALT.usr"), 0);
  EXPECT_EQ(FileDelete("user/ALT.usr"), 0);
  EXPECT_TRUE(fs::is_empty(shared_ / "user"));
  EXPECT_TRUE(fs::exists("welt/CWD.wlt"));
}

TEST_F(SharedDirectory, PathsThatLeaveItAreRefused) {
  FileHandle f;
  const std::string absolute = (shared_ / "welt/A.wlt").string();
  for (const std::string& path : {absolute, std::string("../shared/welt/A.wlt"), std::string("welt/../welt/A.wlt"),
                                  std::string("./welt/A.wlt"), std::string("welt//A.wlt"), std::string("")}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(FileOpen(f, path, 1), 5);
    EXPECT_FALSE(FileExists(path));
  }
}

// A link at each part of a path: welt/ itself, and a file in it. Nothing is reached through it;
// the per-user game, in the working directory, still follows a linked folder.
TEST_F(SharedDirectory, NoLinkIsFollowedAnywhere) {
  fs::rename(shared_ / "welt", dir_.Path() / "real-welt");
  fs::create_directory_symlink(dir_.Path() / "real-welt", shared_ / "welt");
  fs::create_symlink(outside_ / "B.wlt", shared_ / "user/B.usr");
  FileHandle f;
  FileHandle folder;
  EXPECT_NE(FileOpen(f, "welt/A.wlt", 1), 0);
  EXPECT_NE(FileCreateNew(f, "welt/NEU.wlt", 1), 0);
  EXPECT_NE(DirectoryOpen(folder, "welt"), 0);
  EXPECT_FALSE(FileExists("welt/A.wlt"));
  EXPECT_TRUE(ListDirectory("welt", ".wlt").empty());
  EXPECT_NE(FileRename("welt/A.wlt", "user/A.usr"), 0);
  EXPECT_NE(FileDelete("welt/A.wlt"), 0);
  EXPECT_EQ(FileOpen(f, "user/B.usr", 1), 5);
  EXPECT_EQ(FileCreate(f, "user/B.usr", 1), 5);
  EXPECT_FALSE(f.IsOpen());
  EXPECT_FALSE(folder.IsOpen());
  EXPECT_EQ(ReadBytes((outside_ / "B.wlt").string()), Bytes({3}));
  EXPECT_EQ(ReadBytes((dir_.Path() / "real-welt/A.wlt").string()), Bytes({2}));
  EXPECT_FALSE(fs::exists(dir_.Path() / "real-welt/NEU.wlt"));

  UseWorkingDirectory();
  fs::rename("welt", "cwd-welt");
  fs::create_directory_symlink(dir_.Path() / "real-welt", "welt");
  ASSERT_EQ(FileOpen(f, "welt/A.wlt", 1), 0);
  FileClose(f);
}

// Each operation walks the path anew: a directory swapped for a link between two operations is
// not followed by the second, and a link put where the shared directory itself was named leads
// nowhere, since the directory opened at the start is the root.
TEST_F(SharedDirectory, ALinkSwappedInBetweenTwoOperationsIsNotFollowed) {
  fs::create_directories(outside_ / "welt");
  WriteBytes((outside_ / "welt/X.wlt").string(), Bytes({4}));
  FileHandle f;
  ASSERT_EQ(FileOpen(f, "welt/A.wlt", 1), 0);
  FileClose(f);

  fs::rename(shared_ / "welt", dir_.Path() / "real-welt");
  fs::create_directory_symlink(outside_ / "welt", shared_ / "welt");
  FileHandle folder;
  EXPECT_NE(FileOpen(f, "welt/X.wlt", 1), 0);
  EXPECT_NE(FileCreate(f, "welt/X.wlt", 1), 0);
  EXPECT_NE(FileCreateNew(f, "welt/NEU.wlt", 1), 0);
  EXPECT_NE(DirectoryOpen(folder, "welt"), 0);
  EXPECT_FALSE(FileExists("welt/X.wlt"));
  EXPECT_TRUE(ListDirectory("welt", ".wlt").empty());
  EXPECT_NE(FileDelete("welt/X.wlt"), 0);
  EXPECT_FALSE(f.IsOpen());
  EXPECT_EQ(ReadBytes((outside_ / "welt/X.wlt").string()), Bytes({4}));
  EXPECT_FALSE(fs::exists(outside_ / "welt/NEU.wlt"));

  fs::remove(shared_ / "welt");
  fs::rename(dir_.Path() / "real-welt", shared_ / "welt");
  EXPECT_TRUE(FileExists("welt/A.wlt"));  // a directory again: reached again

  fs::rename(shared_, dir_.Path() / "moved");
  fs::create_directory_symlink(outside_, shared_);
  EXPECT_TRUE(FileExists("welt/A.wlt"));
  EXPECT_FALSE(FileExists("welt/X.wlt"));
}

// A tool's --dir: the paths are taken from it, the working directory is neither used nor changed,
// and a player's own welt/ or user/ that is a link is followed.
TEST(GameDirectory, PathsAreTakenFromItAndLinkedFoldersWork) {
  TempDir dir;
  const fs::path game = dir.Path() / "game";
  fs::create_directories(dir.Path() / "elsewhere/welt");
  fs::create_directories(dir.Path() / "elsewhere/user");
  fs::create_directory(game);
  fs::create_directory_symlink(dir.Path() / "elsewhere/welt", game / "welt");
  fs::create_directory_symlink(dir.Path() / "elsewhere/user", game / "user");
  WriteBytes((game / "welt/A.wlt").string(), Bytes({2}));
  WriteBytes("welt/CWD.wlt", Bytes({1}));

  ASSERT_EQ(UseGameDirectory(game.string()), 0);
  EXPECT_EQ(fs::current_path(), dir.Path());
  EXPECT_TRUE(FileExists("welt/A.wlt"));
  EXPECT_FALSE(FileExists("welt/CWD.wlt"));
  EXPECT_EQ(ListDirectory("welt", ".wlt"), std::vector<std::string>{"A"});
  FileHandle f;
  FileHandle folder;
  ASSERT_EQ(FileCreateNew(f, "user/NEU.usr", 1), 0);
  FileClose(f);
  EXPECT_EQ(FileRename("user/NEU.usr", "user/ALT.usr"), 0);
  EXPECT_TRUE(fs::exists(dir.Path() / "elsewhere/user/ALT.usr"));
  ASSERT_EQ(DirectoryOpen(folder, "user"), 0);
  DirectoryClose(folder);
  EXPECT_EQ(FileDelete("user/ALT.usr"), 0);

  EXPECT_EQ(UseGameDirectory((dir.Path() / "none").string()), 2);
  EXPECT_TRUE(FileExists("welt/A.wlt"));  // the root in use stays
  UseWorkingDirectory();
  EXPECT_TRUE(FileExists("welt/CWD.wlt"));
  EXPECT_FALSE(FileExists("welt/A.wlt"));
}

TEST(SharedDirectoryStart, AMissingDirectoryGives2) {
  TempDir dir;
  EXPECT_EQ(UseSharedGameDirectory((dir.Path() / "none").string()), 2);
  EXPECT_TRUE(FileExists("welt"));  // still the working directory
}

}  // namespace
}  // namespace morvane
