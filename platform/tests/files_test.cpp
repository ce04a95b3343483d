#include "platform/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <thread>
#include <vector>

#include "platform/system_calls.h"
#include "testing/temp_dir.h"

namespace morvane {
namespace {

using testing::ReadBytes;
using testing::SizeOf;
using testing::TempDir;
using testing::WriteBytes;
using Bytes = std::vector<std::uint8_t>;

TEST(Files, RecordsArePositionedReadAndWrittenInUnits) {
  TempDir dir;
  FileHandle f;
  ASSERT_EQ(FileCreate(f, "data.bin", 4), 0);
  const std::uint8_t rec[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_EQ(FileWrite(f, rec, 2), 0);
  // What was written has reached the system: another reader sees it before the close.
  EXPECT_EQ(ReadBytes("data.bin"), Bytes({1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(FileSeek(f, 1), 0);
  std::uint8_t back[4] = {};
  EXPECT_EQ(FileRead(f, back, 1), 0);
  EXPECT_EQ(Bytes(back, back + 4), Bytes({5, 6, 7, 8}));
  std::int64_t records = -1;
  EXPECT_EQ(FileSize(f, records), 0);
  EXPECT_EQ(records, 2);
  EXPECT_EQ(FileSync(f), 0);
  EXPECT_EQ(FileClose(f), 0);
  EXPECT_FALSE(f.IsOpen());
}

TEST(Files, SizeCountsWholeRecordsOnly) {
  TempDir dir;
  WriteBytes("w.bin", Bytes(11 + 2 * 750 + 100, 0));
  FileHandle f;
  ASSERT_EQ(FileOpen(f, "w.bin", 750), 0);
  std::int64_t records = 0;
  EXPECT_EQ(FileSize(f, records), 0);
  EXPECT_EQ(records, 2);
  FileClose(f);
  ASSERT_EQ(FileOpen(f, "w.bin", 1), 0);
  EXPECT_EQ(FileSize(f, records), 0);
  EXPECT_EQ(records, 1611);
  FileClose(f);
}

TEST(Files, ShortReadsAndReadsPastTheEndGive100) {
  TempDir dir;
  WriteBytes("f.bin", Bytes(10, 7));
  FileHandle f;
  ASSERT_EQ(FileOpen(f, "f.bin", 1), 0);
  std::uint8_t buffer[16] = {};
  EXPECT_EQ(FileSeek(f, 4), 0);
  EXPECT_EQ(FileRead(f, buffer, 7), 100);  // 6 of 7 bytes there
  EXPECT_EQ(FileSeek(f, 10), 0);
  EXPECT_EQ(FileRead(f, buffer, 1), 100);
  EXPECT_EQ(FileSeek(f, 1000), 0);  // positioning past the end is allowed, reading there is not
  EXPECT_EQ(FileRead(f, buffer, 1), 100);
  EXPECT_NE(FileSeek(f, -1), 0);
  FileClose(f);
}

TEST(Files, WritingPastTheEndFillsTheGapWithZeros) {
  TempDir dir;
  FileHandle f;
  ASSERT_EQ(FileCreate(f, "h.bin", 3), 0);
  const std::uint8_t rec[3] = {9, 9, 9};
  EXPECT_EQ(FileSeek(f, 2), 0);
  EXPECT_EQ(FileWrite(f, rec, 1), 0);
  FileClose(f);
  EXPECT_EQ(ReadBytes("h.bin"), Bytes({0, 0, 0, 0, 0, 0, 9, 9, 9}));
}

TEST(Files, CreateReplacesAnExistingFileWithAnEmptyOne) {
  TempDir dir;
  WriteBytes("x.bin", Bytes(100, 1));
  FileHandle f;
  ASSERT_EQ(FileCreate(f, "x.bin", 1), 0);
  FileClose(f);
  EXPECT_EQ(SizeOf("x.bin"), 0);
}

TEST(Files, OpenFailuresGiveTheirNumbers) {
  TempDir dir;
  WriteBytes("plain", Bytes(1, 0));
  std::filesystem::create_directory("folder");
  FileHandle f;
  EXPECT_EQ(FileOpen(f, "missing.wlt", 1), 2);
  EXPECT_EQ(FileOpen(f, "nodir/missing.wlt", 1), 2);
  EXPECT_EQ(FileCreate(f, "nodir/new.wlt", 1), 2);
  EXPECT_EQ(FileOpen(f, "plain/x.wlt", 1), 3);
  EXPECT_EQ(FileOpen(f, "folder", 1), 5);
  EXPECT_FALSE(f.IsOpen());
}

// A file the process may only read is opened for reading: it reads, and a write on the handle
// fails with 6 and leaves the file as it was. Its mode is set on the open handle.
TEST(Files, AFileOpenedForReadingReadsAndRefusesWrites) {
  TempDir dir;
  WriteBytes("r.bin", Bytes({1, 2, 3, 4}));
  FileHandle f;
  ASSERT_EQ(FileOpenForReading(f, "r.bin", 2), 0);
  std::uint8_t back[2] = {};
  EXPECT_EQ(FileSeek(f, 1), 0);
  EXPECT_EQ(FileRead(f, back, 1), 0);
  EXPECT_EQ(Bytes(back, back + 2), Bytes({3, 4}));
  EXPECT_EQ(FileSeek(f, 0), 0);
  EXPECT_EQ(FileWrite(f, back, 1), 6);
  EXPECT_EQ(FileLock(f, FileLockMode::Exclusive), 0);  // a lock needs no right to write
  EXPECT_EQ(FileChangeMode(f, 0640), 0);
  EXPECT_EQ(std::filesystem::status("r.bin").permissions(), std::filesystem::perms(0640));
  EXPECT_EQ(FileClose(f), 0);
  EXPECT_EQ(ReadBytes("r.bin"), Bytes({1, 2, 3, 4}));
  EXPECT_EQ(FileOpenForReading(f, "missing.bin", 1), 2);
  EXPECT_EQ(FileChangeMode(f, 0640), 103);
}

TEST(Files, CallsOnAClosedHandleFail) {
  FileHandle f;
  std::uint8_t byte = 0;
  std::int64_t size = 0;
  EXPECT_EQ(FileSeek(f, 0), 103);
  EXPECT_EQ(FileRead(f, &byte, 1), 103);
  EXPECT_EQ(FileWrite(f, &byte, 1), 103);
  EXPECT_EQ(FileSize(f, size), 103);
  EXPECT_EQ(FileClose(f), 103);
}

TEST(Files, RenameNeverReplacesAnExistingFile) {
  TempDir dir;
  WriteBytes("a.usr", Bytes({1}));
  WriteBytes("b.usr", Bytes({2}));
  EXPECT_EQ(FileRename("a.usr", "b.usr"), 5);
  EXPECT_EQ(ReadBytes("a.usr"), Bytes({1}));
  EXPECT_EQ(ReadBytes("b.usr"), Bytes({2}));
  EXPECT_EQ(FileRename("a.usr", "c.usr"), 0);
  EXPECT_EQ(SizeOf("a.usr"), -1);
  EXPECT_EQ(ReadBytes("c.usr"), Bytes({1}));
  EXPECT_EQ(FileRename("a.usr", "d.usr"), 2);
}

// The handle is closed at once, the descriptor soon after: a lock it held is given back.
TEST(Files, ClosingInTheBackgroundGivesTheLockBack) {
  TempDir dir;
  WriteBytes("a.usr", Bytes(10, 1));
  FileHandle held, other;
  ASSERT_EQ(FileOpen(held, "a.usr", 1), 0);
  ASSERT_EQ(FileOpen(other, "a.usr", 1), 0);
  ASSERT_EQ(FileLock(held, FileLockMode::Exclusive), 0);
  FileCloseInBackground(held);
  EXPECT_FALSE(held.IsOpen());
  EXPECT_EQ(FileLock(other, FileLockMode::Exclusive), 0);  // waits for the close
  EXPECT_EQ(FileClose(other), 0);
}

TEST(Files, DeleteRemovesTheFile) {
  TempDir dir;
  WriteBytes("a.uin", Bytes({1}));
  EXPECT_EQ(FileDelete("a.uin"), 0);
  EXPECT_EQ(SizeOf("a.uin"), -1);
  EXPECT_EQ(FileDelete("a.uin"), 2);
}

// Names are looked up as a file system that ignores case would; what is made new follows the
// spelling of its directory.
TEST(Files, NamesAreFoundInAnySpellingOfTheirLetters) {
  TempDir dir;
  namespace fs = std::filesystem;
  fs::create_directory("UP");
  WriteBytes("welt/EXACT.wlt", Bytes({1}));
  WriteBytes("welt/Exact.wlt", Bytes({2}));
  WriteBytes("welt/ONE.WLT", Bytes({3}));
  WriteBytes("welt/TWO.WLT", Bytes({4}));
  WriteBytes("welt/two.wlt", Bytes({5}));
  WriteBytes("welt/\xC4.wlt", Bytes({6}));  // not an ASCII letter: only as it is spelt
  const struct {
    const char* path;
    int opened;
    Bytes content;
  } cases[] = {
      {"welt/EXACT.wlt", 0, {1}}, {"welt/exact.WLT", 5, {}}, {"welt/ONE.wlt", 0, {3}},  {"WELT/one.wlt", 0, {3}},
      {"welt/TWO.wlt", 5, {}},    {"welt/\xE4.wlt", 2, {}},  {"welt/\xC4.WLT", 0, {6}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    FileHandle f;
    ASSERT_EQ(FileOpen(f, c.path, 1), c.opened);
    if (c.opened != 0) continue;
    Bytes got(c.content.size());
    EXPECT_EQ(FileRead(f, got.data(), got.size()), 0);
    EXPECT_EQ(got, c.content);
    FileClose(f);
  }
  EXPECT_TRUE(FileExists("welt/one.wlt"));
  FileHandle f;
  EXPECT_EQ(FileCreateNew(f, "welt/ONE.wlt", 1), 5);  // taken in another spelling
  ASSERT_EQ(FileCreateNew(f, "up/NEW.usr", 1), 0);
  FileClose(f);
  ASSERT_EQ(FileCreateNew(f, "welt/NEW.wlt", 1), 0);
  FileClose(f);
  ASSERT_EQ(FileRename("up/NEW.usr", "up/NEWER.usr"), 0);
  EXPECT_TRUE(fs::exists("UP/NEWER.USR"));
  EXPECT_TRUE(fs::exists("welt/NEW.wlt"));
  EXPECT_EQ(ReadBytes("welt/TWO.WLT"), Bytes({4}));
  EXPECT_EQ(ReadBytes("welt/two.wlt"), Bytes({5}));
}

// A directory at rest is read once for the lookups that miss; an entry added, renamed or removed
// since is seen at the next lookup (the directory's change time moved).
TEST(Files, ADirectoryAtRestIsReadAgainOnceItChanges) {
  TempDir dir;
  WriteBytes("welt/ONE.WLT", Bytes({1}));
  std::this_thread::sleep_for(std::chrono::milliseconds(3500));  // at rest: older than the file clock's steps
  EXPECT_TRUE(FileExists("welt/one.wlt"));
  EXPECT_FALSE(FileExists("welt/two.wlt"));
  WriteBytes("welt/TWO.WLT", Bytes({2}));
  EXPECT_TRUE(FileExists("welt/two.wlt"));
  std::filesystem::rename("welt/ONE.WLT", "welt/Three.WLT");
  EXPECT_FALSE(FileExists("welt/one.wlt"));
  EXPECT_TRUE(FileExists("welt/THREE.wlt"));
}

TEST(Files, ListingMatchesTheExtensionInAnyCase) {
  TempDir dir;
  for (const char* name :
       {"welt/ONE.wlt", "welt/ONE.whs", "welt/TWO.wlt", "welt/UP.WLT", "welt/X.wlt.bak", "welt/.wlt", "welt/Xwlt"}) {
    WriteBytes(name, {});
  }
  std::filesystem::create_directory("welt/SUB.wlt");  // whatever its attributes
  std::vector<std::string> names = ListDirectory("welt", ".wlt");
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"ONE", "SUB", "TWO", "UP"}));
  EXPECT_TRUE(ListDirectory("nowhere", ".wlt").empty());
}

// Every operation makes its system calls through the table in place: with one whose every call
// fails (EROFS, 150 in every mapping), each operation reports it and the files stay as they were.
TEST(Files, EveryOperationCallsTheSystemThroughTheTable) {
  TempDir dir;
  WriteBytes("a.bin", Bytes(4, 1));
  FileHandle f;
  ASSERT_EQ(FileOpen(f, "a.bin", 1), 0);
  FileSystemCalls failing = SystemFileCalls();
  failing.open = [](const std::string&, int, int& fd) {
    fd = -1;
    return EROFS;
  };
  failing.position = [](int, std::int64_t) { return EROFS; };
  failing.read = [](int, void*, std::size_t, std::int64_t, std::size_t& got) {
    got = 0;
    return EROFS;
  };
  failing.write = [](int, const void*, std::size_t, std::int64_t) { return EROFS; };
  failing.size = [](int, std::int64_t&) { return EROFS; };
  failing.close = [](int fd) {
    SystemFileCalls().close(fd);
    return EROFS;
  };
  failing.unlink = [](const std::string&) { return EROFS; };
  failing.rename = [](const std::string&, const std::string&) { return EROFS; };
  failing.sync = [](int) { return EROFS; };
  failing.lock = [](int, int) { return EROFS; };
  failing.truncate = [](int, std::int64_t) { return EROFS; };
  const FileSystemCalls previous = InstallFileSystemCalls(failing);
  FileHandle other;
  std::uint8_t byte = 7;
  std::int64_t size = 0;
  EXPECT_EQ(FileOpen(other, "a.bin", 1), 150);
  EXPECT_EQ(FileOpenForReading(other, "a.bin", 1), 150);
  EXPECT_EQ(FileCreate(other, "b.bin", 1), 150);
  EXPECT_EQ(FileCreateNew(other, "b.bin", 1), 150);
  EXPECT_FALSE(other.IsOpen());
  EXPECT_EQ(FileSeek(f, 1), 150);
  EXPECT_EQ(FileRead(f, &byte, 1), 150);
  EXPECT_EQ(FileWrite(f, &byte, 1), 150);
  EXPECT_EQ(FileSize(f, size), 150);
  EXPECT_EQ(FileSync(f), 150);
  EXPECT_EQ(FileTruncate(f, 0), 150);
  EXPECT_EQ(FileLock(f, FileLockMode::Exclusive), 150);
  EXPECT_EQ(FileDelete("a.bin"), 150);
  EXPECT_EQ(FileRename("a.bin", "c.bin"), 150);
  EXPECT_EQ(FileClose(f), 150);
  EXPECT_FALSE(f.IsOpen());
  InstallFileSystemCalls(previous);
  EXPECT_EQ(ReadBytes("a.bin"), Bytes(4, 1));
  EXPECT_FALSE(FileExists("b.bin"));
  EXPECT_FALSE(FileExists("c.bin"));
  ASSERT_EQ(FileOpen(f, "a.bin", 1), 0);
  EXPECT_EQ(FileClose(f), 0);
}

TEST(Files, ErrnoValuesMapToTheGameNumbers) {
  const struct {
    int err;
    int number;
  } cases[] = {{0, 0},     {ENOENT, 2}, {ENOTDIR, 3},  {EMFILE, 4},   {EACCES, 5},  {EPERM, 5},  {EEXIST, 5},
               {EBADF, 6}, {ENOMEM, 8}, {ENOSPC, 101}, {EDQUOT, 101}, {EROFS, 150}, {EXDEV, 17}, {EIO, 162}};
  for (const auto& c : cases) EXPECT_EQ(ErrorNumberFromErrno(c.err), c.number) << "errno " << c.err;
}

}  // namespace
}  // namespace morvane
