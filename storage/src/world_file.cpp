/*
 * Holds the world the game has open, as two handles and a read-only flag, and reads and writes its
 * areas by number. The world file is a password block followed by areas of one fixed size; their
 * count is not stored but worked out from the file's length. OpenWorld or CreateWorld has to
 * succeed before the functions that use the open world. Those lock gWorld and pass it to the
 * functions ending in "In", which work on any world handle and leave the locking to their caller.
 */
#include "storage/world_file.h"

#include <algorithm>

#include "file_lock.h"
#include "open_files.h"
#include "record_io.h"
#include "storage/game_paths.h"
#include "world_records.h"

namespace morvane {
namespace {

using namespace record_io;

// Both constants are signed, so that subtracting them from the size of a short file gives a
// negative number instead of a huge one.
constexpr auto kAreaSize = static_cast<std::int64_t>(kAreaBytes);
constexpr auto kAreasStart = static_cast<std::int64_t>(kPasswordBlockBytes);

FileHandle gWorld;        // welt/NAME.wlt, unit 1 byte
FileHandle gHighscore;    // welt/NAME.whs, unit 156 bytes
bool gInstalled = false;  // gWorld is open for reading only

// The order of kWorldExtensions matters: the world file's comes first, the highscore file's
// second.
std::string WorldPath(const NameString& name) { return WorldFilePath(name, kWorldExtensions[0]); }
std::string HighscorePath(const NameString& name) { return WorldFilePath(name, kWorldExtensions[1]); }

// Area 1 starts right behind the password block and area 3 two area sizes further on. n must be at
// least 1, as 0 gives a place before the first area.
std::int64_t AreaOffset(std::uint8_t n) { return kAreasStart + (static_cast<std::int64_t>(n) - 1) * kAreaSize; }

}  // namespace

FileResult<std::uint8_t> CountAreasIn(FileHandle& world) {
  const FileResult<std::int64_t> size = Size(world);
  if (!size.outcome) return {size.outcome};
  // The division drops an unfinished area at the end: two and a half areas count as 2. The clamp
  // lifts the negative result of a short file to 0 and keeps the cast within 8 bits.
  const std::int64_t areas = (size.value - kAreasStart) / kAreaSize;
  return {{}, static_cast<std::uint8_t>(std::clamp<std::int64_t>(areas, 0, kWorldAreasMax))};
}

FileResult<AreaGrid> ReadAreaIn(FileHandle& world, std::uint8_t n) {
  FileResult<AreaGrid> area;
  area.outcome = Read(world, AreaOffset(n), area.value.cells.data(), kAreaBytes);
  return area;
}

// Writing area count + 1 is what makes the world longer; n is not checked here.
FileOutcome WriteAreaIn(FileHandle& world, std::uint8_t n, const AreaGrid& grid) {
  return Write(world, AreaOffset(n), grid.cells.data(), kAreaBytes);
}

FileOutcome OpenWorld(const NameString& name) {
  int code = FileOpen(gWorld, WorldPath(name), 1);
  // Access denied (5) for writing: a world file the program may only read is played all the same.
  gInstalled = code == 5 && FileOpenForReading(gWorld, WorldPath(name), 1) == 0;
  // If opening for reading failed too, the first code stays and is the one reported.
  if (gInstalled) code = 0;
  if (code != 0) return FileOutcome::Failed(FileEnd::OpenFailed, FileKind::World, code);
  // There is no read-only way for the highscore file, even in an installed world. On failure the
  // world is closed again, so that WorldIsOpen does not report half a pair.
  if (int code = FileOpen(gHighscore, HighscorePath(name), kHighscoreRecordBytes)) {
    if (FileOutcome closed = Close(gWorld); !closed) return closed;
    return FileOutcome::Failed(FileEnd::OpenFailed, FileKind::WorldHighscore, code);
  }
  return {};
}

FileOutcome CreateWorld(const NameString& name, const PasswordString& password) {
  // No other instance creates or renames a world meanwhile. The name is checked again here: the
  // list it was checked against may be older than a world another instance made since.
  SharedNamesLock shared;
  if (!shared.outcome) return shared.outcome;
  if (WorldNameTaken(name)) return FileOutcome::Failed(FileEnd::NameTaken, FileKind::World);
  // A flag left from an installed world would make ChangeWorldPassword and RenameWorld refuse the
  // new one.
  gInstalled = false;
  if (int code = FileCreate(gWorld, WorldPath(name), 1)) {
    return FileOutcome::Failed(FileEnd::OpenFailed, FileKind::World, code);
  }
  if (FileOutcome written = WriteFirstPasswordBlock(gWorld, WorldPath(name), CutPassword(password)); !written) {
    return written;
  }
  if (int code = FileCreate(gHighscore, HighscorePath(name), kHighscoreRecordBytes)) {
    if (FileOutcome closed = Close(gWorld); !closed) return closed;
    return FileOutcome::Failed(FileEnd::OpenFailed, FileKind::WorldHighscore, code);
  }
  // Syncing the directory makes the two new names themselves last through a power loss.
  return SyncDirectory(kWorldDirectory);
}

FileOutcome CloseWorld() {
  // Both files are closed whatever the first close returns; the world file's failure is reported
  // first.
  const FileOutcome world = Close(gWorld);
  const FileOutcome highscore = About(FileKind::WorldHighscore, Close(gHighscore));
  return world ? highscore : world;
}

bool WorldIsOpen() { return gWorld.IsOpen(); }

// CloseWorld leaves the flag set, so it counts only while the file is open.
bool WorldIsInstalled() { return gWorld.IsOpen() && gInstalled; }

FileResult<bool> CheckWorldPassword(const PasswordString& password) {
  // RenameWorld calls this while it holds the exclusive lock on gWorld, so a nested scope must
  // neither wait for the outer lock nor release it.
  FileLockScope lock(gWorld, LockKind::Shared);
  if (!lock.outcome) return {lock.outcome};
  return PasswordBlockMatches(gWorld, password);
}

FileOutcome ChangeWorldPassword(const PasswordString& oldPassword, const PasswordString& newPassword) {
  if (WorldIsInstalled()) return FileOutcome::Failed(FileEnd::WorldInstalled, FileKind::World);
  // One lock spans the check and the write, so another instance cannot change the password between
  // them.
  FileLockScope lock(gWorld, LockKind::Exclusive);
  if (!lock.outcome) return lock.outcome;
  const FileResult<bool> matches = PasswordBlockMatches(gWorld, oldPassword);
  if (!matches.outcome) return matches.outcome;
  if (!matches.value) return FileOutcome::Failed(FileEnd::InvalidPassword, FileKind::World);
  return WritePasswordBlock(gWorld, CutPassword(newPassword));
}

FileResult<AreaGrid> ReadArea(std::uint8_t n) {
  FileLockScope lock(gWorld, LockKind::Shared);
  if (!lock.outcome) return {lock.outcome};
  return ReadAreaIn(gWorld, n);
}

FileOutcome WriteArea(std::uint8_t n, const AreaGrid& grid) {
  FileLockScope lock(gWorld, LockKind::Exclusive);
  if (!lock.outcome) return lock.outcome;
  return WriteAreaIn(gWorld, n, grid);
}

FileResult<std::uint8_t> AppendArea(const AreaGrid& grid) {
  FileLockScope lock(gWorld, LockKind::Exclusive);
  if (!lock.outcome) return {lock.outcome};
  // Counting under the same lock as the write keeps two instances from taking one number. With 7
  // areas the grid becomes area 8 and 8 is returned; the limit test keeps 255 + 1 from wrapping to
  // 0.
  const FileResult<std::uint8_t> count = CountAreasIn(gWorld);
  if (!count.outcome) return count;
  if (count.value >= kWorldAreasMax) return {FileOutcome::Failed(FileEnd::TooManyAreas, FileKind::World)};
  const auto n = static_cast<std::uint8_t>(count.value + 1);
  if (FileOutcome written = WriteAreaIn(gWorld, n, grid); !written) return {written};
  return {{}, n};
}

// Another instance may append once the lock is gone, so the count can be out of date on return.
FileResult<std::uint8_t> AreaCount() {
  FileLockScope lock(gWorld, LockKind::Shared);
  if (!lock.outcome) return {lock.outcome};
  return CountAreasIn(gWorld);
}

FileHandle& WorldFileHandle() { return gWorld; }
FileHandle& WorldHighscoreHandle() { return gHighscore; }

}  // namespace morvane
