#include "storage/world_file.h"

#include <algorithm>

#include "file_lock.h"
#include "open_files.h"
#include "record_io.h"
#include "storage/end_on_failure.h"  // until the operations report
#include "storage/game_paths.h"

namespace morvane {
namespace {

using namespace record_io;

constexpr auto kAreaSize = static_cast<std::int64_t>(kAreaBytes);
constexpr auto kAreasStart = static_cast<std::int64_t>(kPasswordBlockBytes);

FileHandle gWorld;        // welt/NAME.wlt, unit 1 byte
FileHandle gHighscore;    // welt/NAME.whs, unit 156 bytes
bool gInstalled = false;  // gWorld is open for reading only

std::string WorldPath(const NameString& name) { return WorldFilePath(name, kWorldExtensions[0]); }
std::string HighscorePath(const NameString& name) { return WorldFilePath(name, kWorldExtensions[1]); }

std::int64_t AreaOffset(std::uint8_t n) { return kAreasStart + (static_cast<std::int64_t>(n) - 1) * kAreaSize; }

}  // namespace

FileOutcome OpenWorld(const NameString& name) {
  int code = FileOpen(gWorld, WorldPath(name), 1);
  // Access denied (5) for writing: a world file the program may only read is played all the same.
  gInstalled = code == 5 && FileOpenForReading(gWorld, WorldPath(name), 1) == 0;
  if (gInstalled) code = 0;
  if (code != 0) return FileOutcome::Failed(FileEnd::OpenFailed, FileKind::World, code);
  if (int code = FileOpen(gHighscore, HighscorePath(name), kHighscoreRecordBytes)) {
    EndOnFailure(Close(gWorld));
    return FileOutcome::Failed(FileEnd::OpenFailed, FileKind::WorldHighscore, code);
  }
  return {};
}

FileOutcome CreateWorld(const NameString& name, const PasswordString& password) {
  // No other instance creates or renames a world meanwhile. The name is checked again here: the
  // list it was checked against may be older than a world another instance made since.
  SharedNamesLock shared;
  EndOnFailure(shared.outcome);
  if (WorldNameTaken(name)) return FileOutcome::Failed(FileEnd::NameTaken, FileKind::World);
  gInstalled = false;
  if (int code = FileCreate(gWorld, WorldPath(name), 1)) {
    return FileOutcome::Failed(FileEnd::OpenFailed, FileKind::World, code);
  }
  EndOnFailure(WriteFirstPasswordBlock(gWorld, WorldPath(name), CutPassword(password)));
  if (int code = FileCreate(gHighscore, HighscorePath(name), kHighscoreRecordBytes)) {
    EndOnFailure(Close(gWorld));
    return FileOutcome::Failed(FileEnd::OpenFailed, FileKind::WorldHighscore, code);
  }
  EndOnFailure(SyncDirectory(kWorldDirectory));
  return {};
}

void CloseWorld() {
  EndOnFailure(Close(gWorld));
  EndOnFailure(Close(gHighscore));
}

bool WorldIsOpen() { return gWorld.IsOpen(); }

bool WorldIsInstalled() { return gWorld.IsOpen() && gInstalled; }

bool CheckWorldPassword(const PasswordString& password) {
  FileLockScope lock(gWorld, LockKind::Shared);
  EndOnFailure(lock.outcome);
  return EndOnFailure(PasswordBlockMatches(gWorld, password));
}

FileOutcome ChangeWorldPassword(const PasswordString& oldPassword, const PasswordString& newPassword) {
  if (WorldIsInstalled()) return FileOutcome::Failed(FileEnd::WorldInstalled, FileKind::World);
  FileLockScope lock(gWorld, LockKind::Exclusive);
  EndOnFailure(lock.outcome);
  if (!EndOnFailure(PasswordBlockMatches(gWorld, oldPassword))) {
    return FileOutcome::Failed(FileEnd::InvalidPassword, FileKind::World);
  }
  EndOnFailure(WritePasswordBlock(gWorld, CutPassword(newPassword)));
  return {};
}

AreaGrid ReadArea(std::uint8_t n) {
  FileLockScope lock(gWorld, LockKind::Shared);
  EndOnFailure(lock.outcome);
  AreaGrid grid;
  EndOnFailure(Read(gWorld, AreaOffset(n), grid.cells.data(), kAreaBytes));
  return grid;
}

void WriteArea(std::uint8_t n, const AreaGrid& grid) {
  FileLockScope lock(gWorld, LockKind::Exclusive);
  EndOnFailure(lock.outcome);
  EndOnFailure(Write(gWorld, AreaOffset(n), grid.cells.data(), kAreaBytes));
}

FileOutcome AppendArea(const AreaGrid& grid, std::uint8_t& n) {
  FileLockScope lock(gWorld, LockKind::Exclusive);
  EndOnFailure(lock.outcome);
  const std::uint8_t count = AreaCount();
  if (count >= kWorldAreasMax) return FileOutcome::Failed(FileEnd::TooManyAreas, FileKind::World);
  n = static_cast<std::uint8_t>(count + 1);
  WriteArea(n, grid);
  return {};
}

std::uint8_t AreaCount() {
  FileLockScope lock(gWorld, LockKind::Shared);
  EndOnFailure(lock.outcome);
  std::int64_t areas = (EndOnFailure(Size(gWorld)) - kAreasStart) / kAreaSize;
  return static_cast<std::uint8_t>(std::clamp<std::int64_t>(areas, 0, kWorldAreasMax));
}

FileHandle& WorldFileHandle() { return gWorld; }
FileHandle& WorldHighscoreHandle() { return gHighscore; }

}  // namespace morvane
