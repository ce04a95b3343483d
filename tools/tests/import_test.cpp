// Plain-text levels: reading a file of several levels, turning a level into an area, and the import
// into a new or an existing world.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <sstream>

#include "core/cp437.h"
#include "platform/files.h"
#include "platform/system_calls.h"
#include "storage/world_areas.h"
#include "testing/fault_injection.h"
#include "testing/temp_dir.h"
#include "tools/import.h"
#include "tools/plain_levels.h"
#include "tools/world_files.h"

namespace morvane {
namespace {

using testing::ReadBytes;
using testing::SizeOf;

constexpr const char* kFile =
    "; A small collection\n"
    "\n"
    "; Hello\n"
    "#####\n"
    "#@$.#\n"
    "#####\n"
    "\n"
    "Second one\n"
    "  ####\n"
    "###  #\n"
    "#.$+ #\n"
    "#* $ #\n"
    "######\n";

TEST(PlainLevels, TitlesFromCommentsOrTextBeforeALevel) {
  const std::vector<PlainLevel> levels = ReadPlainLevels(kFile);
  ASSERT_EQ(levels.size(), 2u);
  EXPECT_EQ(levels[0].title, "Hello");
  EXPECT_EQ(levels[0].line, 4);
  EXPECT_EQ(levels[0].rows, (std::vector<std::string>{"#####", "#@$.#", "#####"}));
  EXPECT_EQ(levels[1].title, "Second one");
  EXPECT_EQ(levels[1].rows.size(), 5u);
  EXPECT_EQ(LevelLabel(levels[1]), "level 2 \"Second one\"");
}

TEST(PlainLevels, TitlesBehindTheLevelWithMetadataAndCrLf) {
  const std::vector<PlainLevel> levels = ReadPlainLevels(
      "Author: Somebody\r\n\r\n#####\r\n#@$.#\r\n#####\r\nTitle: First\r\nComment: easy\r\n\r\n"
      "-####\r\n_#@$.#\r\n-####\r\nTitle: Second\r\n\r\n####\r\n#@$.#\r\n####\r\n");
  ASSERT_EQ(levels.size(), 3u);
  EXPECT_EQ(levels[0].title, "First");
  EXPECT_EQ(levels[1].title, "Second");
  EXPECT_EQ(levels[1].rows[1], "_#@$.#");
  EXPECT_EQ(levels[2].title, "");
  EXPECT_EQ(LevelLabel(levels[2]), "level 3 (line 14)");
}

TEST(PlainLevels, AreaIsTheLevelCentredOnFloorWithShapedWalls) {
  const std::vector<PlainLevel> levels = ReadPlainLevels(kFile);
  AreaGrid g;
  std::string reason;
  ASSERT_TRUE(PlainLevelToArea(levels[1], LevelFloor::Stable, g, reason)) << reason;
  // 6 x 5 starts at column 13, row 11.
  const int x0 = 12, y0 = 10;
  EXPECT_EQ(g.At(x0 + 1, y0 + 1), 31);  // blank outside the walls: floor
  EXPECT_EQ(g.At(x0 + 3, y0 + 1), 91);  // ╔
  EXPECT_EQ(g.At(x0 + 6, y0 + 1), 61);  // ╗
  EXPECT_EQ(g.At(x0 + 1, y0 + 2), 91);  // ╔
  EXPECT_EQ(g.At(x0 + 3, y0 + 2), 71);  // ╝
  EXPECT_EQ(g.At(x0 + 1, y0 + 3), 51);  // ║
  EXPECT_EQ(g.At(x0 + 2, y0 + 3), 34);
  EXPECT_EQ(g.At(x0 + 3, y0 + 3), 21);
  EXPECT_EQ(g.At(x0 + 4, y0 + 3), 14);  // player on a goal: a start on a target
  EXPECT_EQ(g.At(x0 + 5, y0 + 3), 31);
  EXPECT_EQ(g.At(x0 + 2, y0 + 4), 24);  // box on a goal
  EXPECT_EQ(g.At(x0 + 4, y0 + 4), 21);
  EXPECT_EQ(g.At(x0 + 1, y0 + 5), 81);   // ╚
  EXPECT_EQ(g.At(x0 + 4, y0 + 5), 131);  // ═
  EXPECT_EQ(g.At(1, 1), 31);
  EXPECT_EQ(g.At(30, 25), 31);

  // By default the same, but floor, boxes and the start inside the walls lie on unstable ground.
  AreaGrid u;
  ASSERT_TRUE(PlainLevelToArea(levels[1], LevelFloor::Unstable, u, reason)) << reason;
  std::vector<std::pair<int, int>> changed;
  for (int x = 1; x <= kAreaColumns; ++x) {
    for (int y = 1; y <= kAreaRows; ++y) {
      if (u.At(x, y) != g.At(x, y)) {
        EXPECT_EQ(u.At(x, y), g.At(x, y) + 1) << x << "," << y;
        changed.emplace_back(x - x0, y - y0);
      }
    }
  }
  const std::vector<std::pair<int, int>> inside = {{3, 3}, {3, 4}, {4, 2}, {4, 4}, {5, 2}, {5, 3}, {5, 4}};
  EXPECT_EQ(changed, inside);  // column by column; goals, walls and the floor outside stay

  // Floor the player cannot reach but that lies within the walls is inside too, and a start on
  // stable floor becomes a start on unstable ground.
  const std::vector<PlainLevel> pocket = ReadPlainLevels("#######\n#@$.# #\n#######\n");
  ASSERT_TRUE(PlainLevelToArea(pocket[0], LevelFloor::Unstable, u, reason)) << reason;
  EXPECT_EQ(u.At(13, 13), 12);
  EXPECT_EQ(u.At(14, 13), 22);
  EXPECT_EQ(u.At(15, 13), 34);
  EXPECT_EQ(u.At(17, 13), 32);
  EXPECT_EQ(u.At(11, 13), 31);
}

TEST(PlainLevels, LevelsTheGameCannotTakeAreRefusedWithTheReason) {
  const std::string wide = "#" + std::string(29, ' ') + "#\n";
  std::string tall;
  for (int i = 0; i < 26; ++i) tall += "#@$.#\n";
  const std::pair<std::string, const char*> cases[] = {
      {wide + "#@$." + std::string(26, ' ') + "#\n" + wide, "31 x 3 is larger than 30 x 25"},
      {tall, "5 x 26 is larger than 30 x 25"},
      {"#####\n# $.#\n#####\n", "no player"},
      {"#####\n#@$.@#\n#####\n", "2 players"},
      {"#####\n#@$$.#\n#####\n", "2 boxes and 1 goal"},
      {"######\n#@$..#\n######\n", "1 box and 2 goals"},
      {"#####\n#@*#\n#####\n", "no box off a goal"},
      {"#####\n#@$. \n#####\n", "its walls do not close it in (--carry imports it with stable floor)"},
  };
  for (const auto& [text, reason] : cases) {
    const std::vector<PlainLevel> levels = ReadPlainLevels(text);
    ASSERT_EQ(levels.size(), 1u) << text;
    AreaGrid g;
    std::string got;
    EXPECT_FALSE(PlainLevelToArea(levels[0], LevelFloor::Unstable, g, got)) << text;
    EXPECT_EQ(got, reason);
  }
  // With stable floor an open level is taken as it is.
  AreaGrid open;
  std::string why;
  EXPECT_TRUE(PlainLevelToArea(ReadPlainLevels("#####\n#@$. \n#####\n")[0], LevelFloor::Stable, open, why)) << why;
  // The largest level that fits.
  std::string full;
  for (int i = 0; i < 25; ++i) full += i == 0 ? "#@$." + std::string(26, '#') + "\n" : std::string(30, '#') + "\n";
  AreaGrid g;
  std::string reason;
  EXPECT_TRUE(PlainLevelToArea(ReadPlainLevels(full)[0], LevelFloor::Unstable, g, reason)) << reason;
  EXPECT_EQ(g.At(2, 1), 12);  // the edge of the field closes the level as a wall does
}

class ImportTest : public ::testing::Test {
 protected:
  int Import(const std::string& world, const PasswordString& password, std::vector<std::string> files,
             LevelFloor floor = LevelFloor::Unstable) {
    out_.str("");
    err_.str("");
    return RunImport({".", world, password, std::move(files), floor}, out_, err_);
  }
  void WriteLevels(const std::string& path, const std::string& text) {
    testing::WriteBytes(path, std::vector<std::uint8_t>(text.begin(), text.end()));
  }
  testing::TempDir dir_;
  std::ostringstream out_, err_;
};

TEST_F(ImportTest, CreatesAWorldAndAppendsToIt) {
  WriteLevels("a.txt", std::string(kFile) + "\nBad\n#####\n#@$$.#\n#####\n");
  ASSERT_EQ(Import("KISTEN", "pw", {"a.txt"}), 0) << err_.str();
  EXPECT_EQ(out_.str(), "KISTEN: world created with 2 areas\n");
  EXPECT_EQ(err_.str(), "a.txt: level 3 \"Bad\" skipped: 2 boxes and 1 goal\n");
  std::vector<std::uint8_t> bytes = ReadBytes("welt/KISTEN.wlt");
  ASSERT_EQ(bytes.size(), 11u + 2 * 750);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 3), std::string("\x02pw"));
  EXPECT_EQ(SizeOf("welt/KISTEN.whs"), 0);
  AreaGrid second;
  std::string reason;
  ASSERT_TRUE(PlainLevelToArea(ReadPlainLevels(kFile)[1], LevelFloor::Unstable, second, reason));
  EXPECT_TRUE(std::equal(second.cells.begin(), second.cells.end(), bytes.begin() + 11 + 750));

  WriteLevels("b.txt", "; Third\n####\n#@$.#\n#####\n");
  ASSERT_EQ(Import("KISTEN", "pw", {"b.txt", "a.txt"}), 0) << err_.str();
  EXPECT_EQ(out_.str(), "KISTEN: 1 area appended, 3 in all\n");
  EXPECT_EQ(SizeOf("welt/KISTEN.wlt"), 11 + 3 * 750);

  // The same levels with stable floor are other areas.
  ASSERT_EQ(Import("KISTEN", "pw", {"a.txt"}, LevelFloor::Stable), 0) << err_.str();
  EXPECT_EQ(out_.str(), "KISTEN: 2 areas appended, 5 in all\n");
  ASSERT_TRUE(PlainLevelToArea(ReadPlainLevels(kFile)[1], LevelFloor::Stable, second, reason));
  bytes = ReadBytes("welt/KISTEN.wlt");
  EXPECT_TRUE(std::equal(second.cells.begin(), second.cells.end(), bytes.begin() + 11 + 4 * 750));
}

TEST_F(ImportTest, LevelsTheWorldHoldsAlreadyAreLeftOut) {
  WriteLevels("a.txt", kFile);
  WriteLevels("again.txt", "#####\n#@$.#\n#####\n");  // the first level of a.txt, untitled
  // Within one import: the second copy names the area the first one became.
  ASSERT_EQ(Import("KISTEN", "", {"a.txt", "again.txt"}), 0) << err_.str();
  EXPECT_EQ(out_.str(), "KISTEN: world created with 2 areas\n");
  EXPECT_EQ(err_.str(), "again.txt: level 1 (line 1) skipped: the world holds it already as area 1\n");
  EXPECT_EQ(SizeOf("welt/KISTEN.wlt"), 11 + 2 * 750);

  // Importing a file again adds nothing and is no failure.
  const std::vector<std::uint8_t> before = ReadBytes("welt/KISTEN.wlt");
  ASSERT_EQ(Import("KISTEN", "", {"a.txt"}), 0) << err_.str();
  EXPECT_EQ(out_.str(), "KISTEN: nothing new, the world holds every level already (2 areas in all)\n");
  EXPECT_EQ(err_.str(),
            "a.txt: level 1 \"Hello\" skipped: the world holds it already as area 1\n"
            "a.txt: level 2 \"Second one\" skipped: the world holds it already as area 2\n");
  EXPECT_EQ(ReadBytes("welt/KISTEN.wlt"), before);

  // A wrong password is still an error when nothing would be added.
  EXPECT_EQ(Import("KISTEN", "x", {"a.txt"}), 1);
  EXPECT_NE(err_.str().find("wrong password"), std::string::npos) << err_.str();
}

TEST_F(ImportTest, AppendingStartsAtTheLastWholeArea) {
  ASSERT_TRUE(MakeWorld("W", "", {}, false));
  std::vector<std::uint8_t> bytes = ReadBytes("welt/W.wlt");
  bytes.resize(11 + 100, 7);  // a partial area at the end does not count
  testing::WriteBytes("welt/W.wlt", bytes);
  WriteLevels("a.txt", "#####\n#@$.#\n#####\n");
  ASSERT_EQ(Import("W", "", {"a.txt"}), 0) << err_.str();
  EXPECT_EQ(out_.str(), "W: 1 area appended, 1 in all\n");
  EXPECT_EQ(SizeOf("welt/W.wlt"), 11 + 750);
}

TEST_F(ImportTest, WorldAreasAreReadWholeOnly) {
  AreaGrid first = NewAreaGrid(), second = NewAreaGrid();
  second.At(30, 25) = 21;
  ASSERT_TRUE(MakeWorld("W", "pw", {first, second}, false));
  std::vector<std::uint8_t> bytes = ReadBytes("welt/W.wlt");
  bytes.resize(bytes.size() + 100, 7);  // a partial area at the end does not count
  testing::WriteBytes("welt/W.wlt", bytes);
  const FileResult<std::vector<AreaGrid>> areas = ReadWorldAreas("W");
  ASSERT_TRUE(areas.outcome);
  EXPECT_EQ(areas.value, (std::vector<AreaGrid>{first, second}));

  testing::WriteBytes("welt/SHORT.wlt", std::vector<std::uint8_t>(10, 0));
  const FileOutcome shortFile = ReadWorldAreas("SHORT").outcome;
  EXPECT_FALSE(shortFile);
  EXPECT_EQ(OutcomeText(shortFile, "SHORT", ""), "welt/SHORT.wlt: not a world file");
  const FileOutcome missing = ReadWorldAreas("NONE").outcome;
  EXPECT_FALSE(missing);
  EXPECT_EQ(OutcomeText(missing, "NONE", "./"), "./welt/NONE.wlt: no such file or directory");
}

// The solver's reader opens the world for reading only, under the readers' lock: a world the user
// may read but not write (a read-only copy, the installed sample worlds) is read all the same.
// Root may write any file, so the file's mode alone shows nothing there: the calls the reader
// makes to the system show it to every user.
TEST_F(ImportTest, WorldAreasAreReadFromAWorldThatMayNotBeWritten) {
  static int openFlags = -1, lockOperation = -1;
  ASSERT_TRUE(MakeWorld("W", "pw", {NewAreaGrid()}, false));
  ASSERT_EQ(::chmod("welt/W.wlt", 0444), 0);
  FileSystemCalls watching = SystemFileCalls();
  watching.open = [](const std::string& path, int flags, int& fd) {
    openFlags = flags;
    return SystemFileCalls().open(path, flags, fd);
  };
  watching.lock = [](int fd, int operation) {
    if (operation != LOCK_UN) lockOperation = operation;
    return SystemFileCalls().lock(fd, operation);
  };
  const FileSystemCalls before = InstallFileSystemCalls(watching);
  const FileResult<std::vector<AreaGrid>> read = ReadWorldAreas("W");
  InstallFileSystemCalls(before);
  EXPECT_TRUE(read.outcome);
  EXPECT_EQ(read.value, std::vector<AreaGrid>{NewAreaGrid()});
  EXPECT_EQ(openFlags & O_ACCMODE, O_RDONLY);
  EXPECT_EQ(lockOperation, LOCK_SH);
}

TEST_F(ImportTest, ErrorsWriteNothing) {
  WriteLevels("a.txt", kFile);
  WriteLevels("none.txt", "just words\n");
  ASSERT_EQ(Import("KISTEN", "Pw", {"a.txt"}), 0);
  const std::vector<std::uint8_t> before = ReadBytes("welt/KISTEN.wlt");
  std::filesystem::create_directory("adir");

  struct Case {
    std::string world;
    PasswordString password;
    std::vector<std::string> files;
    const char* message;
  };
  const Case cases[] = {
      {"KISTEN", "pw", {"a.txt"}, "welt/KISTEN.wlt: wrong password"},
      {"KISTEN", "Pw", {"a.txt", "missing.txt"}, "missing.txt: cannot be read"},
      {"KISTEN", "Pw", {"adir"}, "adir: cannot be read"},
      {"KISTEN", "Pw", {"none.txt"}, "no level to import"},
      {"NEW", "", {"a.txt", "missing.txt"}, "missing.txt: cannot be read"},
      {"kisten", "Pw", {"a.txt"}, "is no world name"},
      {"../X", "Pw", {"a.txt"}, "is no world name"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Import(c.world, c.password, c.files), 1) << c.message;
    EXPECT_NE(err_.str().find(c.message), std::string::npos) << err_.str();
    EXPECT_EQ(out_.str(), "");
  }
  EXPECT_EQ(ReadBytes("welt/KISTEN.wlt"), before);
  EXPECT_EQ(SizeOf("welt/NEW.wlt"), -1);

  std::filesystem::remove("welt/KISTEN.whs");  // the game could not open it; leave it alone
  EXPECT_EQ(Import("KISTEN", "Pw", {"a.txt"}), 1);
  EXPECT_EQ(ReadBytes("welt/KISTEN.wlt"), before);
}

// A lock that cannot be taken, on an existing world's file or on the names while a world is made,
// is reported as every failure of the world's files: a line naming the file, status 1, nothing
// written.
TEST_F(ImportTest, ALockThatCannotBeTakenIsReported) {
  WriteLevels("a.txt", kFile);
  WriteLevels("b.txt", "; Third\n####\n#@$.#\n#####\n");
  ASSERT_EQ(Import("KISTEN", "pw", {"a.txt"}), 0) << err_.str();
  const std::vector<std::uint8_t> before = ReadBytes("welt/KISTEN.wlt");
  for (const char* world : {"KISTEN", "NEU"}) {
    SCOPED_TRACE(world);
    ClearFaults();
    PlantFault({FileCall::Lock, 1, EIO});
    EXPECT_EQ(Import(world, "pw", {"b.txt"}), 1);
    ClearFaults();
    EXPECT_EQ(err_.str(),
              "morvane-import: ./welt/" + std::string(world) + ".wlt: cannot be locked (input/output error)\n");
    EXPECT_EQ(out_.str(), "");
  }
  EXPECT_EQ(ReadBytes("welt/KISTEN.wlt"), before);
  EXPECT_EQ(SizeOf("welt/NEU.wlt"), -1);
}

// Into the shared game directory: files 0660, but root's new world is installed (its world file
// 0640, areas added later leave it so), and a world that is a link is not written through.
// --dir: the world goes below the game directory, whose welt/ may be a link of the player's; the
// level files are named from the working directory, which the import leaves as it was.
TEST_F(ImportTest, IntoAnotherGameDirectoryWithALinkedFolder) {
  namespace fs = std::filesystem;
  fs::create_directories("elsewhere/welt");
  fs::create_directory("game");
  fs::create_directory_symlink(dir_.Path() / "elsewhere/welt", "game/welt");
  WriteLevels("a.txt", kFile);
  out_.str("");
  ASSERT_EQ(RunImport({"game", "KISTEN", "pw", {"a.txt"}, LevelFloor::Unstable}, out_, err_), 0) << err_.str();
  EXPECT_EQ(out_.str(), "KISTEN: world created with 2 areas\n");
  EXPECT_EQ(fs::current_path(), dir_.Path());
  EXPECT_EQ(SizeOf("elsewhere/welt/KISTEN.wlt"), 11 + 2 * 750);
  EXPECT_FALSE(fs::exists("welt/KISTEN.wlt"));
  EXPECT_FALSE(FileExists("welt/KISTEN.wlt"));  // the working directory is the root again
}

TEST_F(ImportTest, IntoTheSharedDirectory) {
  namespace fs = std::filesystem;
  const fs::path shared = dir_.Path() / "shared";
  fs::create_directories(shared / "welt");
  WriteLevels("a.txt", "#####\n#@$.#\n#####\n");
  WriteLevels("outside.wlt", std::string(11, '\0'));
  WriteLevels("outside.whs", "");
  fs::create_symlink(fs::absolute("outside.wlt"), shared / "welt/LINK.wlt");
  fs::create_symlink(fs::absolute("outside.whs"), shared / "welt/LINK.whs");
  const mode_t mask = ::umask(0);
  ASSERT_EQ(UseSharedGameDirectory(shared.string()), 0);
  ImportRequest request{shared.string(), "KISTEN", "pw", {"a.txt"}, LevelFloor::Unstable, true};
  EXPECT_EQ(RunImport(request, out_, err_), 0) << err_.str();
  ImportRequest roots = request;
  roots.world = "ROOTS";
  roots.installed = true;
  EXPECT_EQ(RunImport(roots, out_, err_), 0) << err_.str();
  WriteLevels("b.txt", "######\n#@$ .#\n######\n");
  roots.files = {"b.txt"};
  EXPECT_EQ(RunImport(roots, out_, err_), 0) << err_.str();
  request.world = "LINK";
  request.password = "";
  EXPECT_EQ(RunImport(request, out_, err_), 1);
  UseWorkingDirectory();
  ::umask(mask);
  EXPECT_NE(err_.str().find(shared.string() + ": welt/LINK.whs: access denied"), std::string::npos) << err_.str();
  EXPECT_EQ(fs::status(shared / "welt/KISTEN.wlt").permissions(), fs::perms(0660));
  EXPECT_EQ(fs::status(shared / "welt/KISTEN.whs").permissions(), fs::perms(0660));
  EXPECT_EQ(fs::status(shared / "welt/ROOTS.wlt").permissions(), fs::perms(0640));
  EXPECT_EQ(fs::status(shared / "welt/ROOTS.whs").permissions(), fs::perms(0660));
  EXPECT_EQ(SizeOf((shared / "welt/ROOTS.wlt").string()), 11 + 2 * 750);
  EXPECT_EQ(SizeOf("outside.wlt"), 11);
  EXPECT_FALSE(fs::exists("welt/KISTEN.wlt"));
}

TEST_F(ImportTest, WorldThatWouldPassTheAreaLimitIsLeftAlone) {
  std::string many;  // 200 levels, each of its own size
  for (int i = 0; i < 200; ++i) {
    const int width = 5 + i % 25;
    many += std::string(static_cast<std::size_t>(width), '#') + "\n#@$." +
            std::string(static_cast<std::size_t>(width - 5), ' ') + "#\n";
    for (int row = 0; row < i / 25; ++row) many += "#" + std::string(static_cast<std::size_t>(width - 2), ' ') + "#\n";
    many += std::string(static_cast<std::size_t>(width), '#') + "\n\n";
  }
  WriteLevels("many.txt", many);
  ASSERT_EQ(Import("BIG", "", {"many.txt"}), 0) << err_.str();
  EXPECT_EQ(Import("BIG", "", {"many.txt"}, LevelFloor::Stable), 1);
  EXPECT_NE(err_.str().find("200 areas, and a world holds at most 255: 55 areas more fit"), std::string::npos)
      << err_.str();
  EXPECT_EQ(SizeOf("welt/BIG.wlt"), 11 + 200 * 750);
}

TEST(ImportPassword, AsTheGameTakesIt) {
  PasswordString pw;
  std::string error;
  EXPECT_TRUE(PasswordFromText("Größe", pw, error));
  EXPECT_EQ(pw, "Größe"_cp);
  EXPECT_TRUE(PasswordFromText("", pw, error));
  EXPECT_EQ(pw, "");
  EXPECT_TRUE(PasswordFromText("0123456789", pw, error));
  EXPECT_FALSE(PasswordFromText("01234567890", pw, error));
  EXPECT_FALSE(PasswordFromText("a\x1b", pw, error));
  EXPECT_FALSE(PasswordFromText("€uro", pw, error));
}

}  // namespace
}  // namespace morvane
