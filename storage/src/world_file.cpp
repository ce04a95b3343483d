#include "storage/world_file.h"

#include <algorithm>

#include "file_lock.h"
#include "record_io.h"
#include "screenkit/message_box.h"

namespace morvane {
namespace {

using namespace record_io;

constexpr std::uint32_t kHighscoreRecordBytes = 156;
constexpr auto kAreaSize = static_cast<std::int64_t>(kAreaBytes);
constexpr auto kAreasStart = static_cast<std::int64_t>(kPasswordBlockBytes);

FileHandle gWorld;      // welt/NAME.wlt, unit 1 byte
FileHandle gHighscore;  // welt/NAME.whs, unit 156 bytes

std::string WorldPath(const NameString& name, const char* extension) { return "welt/" + CutName(name) + extension; }

std::int64_t AreaOffset(std::uint8_t n) {
  return kAreasStart + (static_cast<std::int64_t>(n) - 1) * kAreaSize;
}

}  // namespace

bool OpenWorld(const NameString& name) {
  if (int code = FileOpen(gWorld, WorldPath(name, ".wlt"), 1)) {
    ShowFileOpenError(static_cast<std::int16_t>(code), "Welt");
    return false;
  }
  if (int code = FileOpen(gHighscore, WorldPath(name, ".whs"), kHighscoreRecordBytes)) {
    Close(gWorld);
    ShowFileOpenError(static_cast<std::int16_t>(code), "Welt-Highscore");
    return false;
  }
  return true;
}

bool CreateWorld(const NameString& name, const PasswordString& password) {
  int code = 0;
  const char* kind = "Welt";
  {
    // No other instance creates or renames a world meanwhile.
    SharedNamesLock shared;
    if ((code = FileCreate(gWorld, WorldPath(name, ".wlt"), 1)) == 0) {
      WriteFirstPasswordBlock(gWorld, WorldPath(name, ".wlt"), CutPassword(password));
      if ((code = FileCreate(gHighscore, WorldPath(name, ".whs"), kHighscoreRecordBytes)) != 0) {
        Close(gWorld);
        kind = "Welt-Highscore";
      } else {
        SyncDirectory("welt");
      }
    }
  }
  if (code == 0) return true;
  ShowFileOpenError(static_cast<std::int16_t>(code), kind);  // with the lock given back
  return false;
}

void CloseWorld() {
  Close(gWorld);
  Close(gHighscore);
}

bool WorldIsOpen() { return gWorld.IsOpen(); }

bool CheckWorldPassword(const PasswordString& password) {
  FileLockScope lock(gWorld, LockKind::Shared);
  return PasswordBlockMatches(gWorld, password);
}

void ChangeWorldPassword(const PasswordString& oldPassword, const PasswordString& newPassword) {
  {
    FileLockScope lock(gWorld, LockKind::Exclusive);
    if (PasswordBlockMatches(gWorld, oldPassword)) {
      WritePasswordBlock(gWorld, CutPassword(newPassword));
      return;
    }
  }
  ShowInvalidPassword();  // with the lock given back: another instance need not wait for the key
}

AreaGrid ReadArea(std::uint8_t n) {
  FileLockScope lock(gWorld, LockKind::Shared);
  AreaGrid grid;
  Read(gWorld, AreaOffset(n), grid.cells.data(), kAreaBytes);
  return grid;
}

void WriteArea(std::uint8_t n, const AreaGrid& grid) {
  FileLockScope lock(gWorld, LockKind::Exclusive);
  Write(gWorld, AreaOffset(n), grid.cells.data(), kAreaBytes);
}

std::uint8_t AreaCount() {
  FileLockScope lock(gWorld, LockKind::Shared);
  std::int64_t areas = (Size(gWorld) - kAreasStart) / kAreaSize;
  return static_cast<std::uint8_t>(std::clamp<std::int64_t>(areas, 0, kWorldAreasMax));
}

FileHandle& WorldFileHandle() { return gWorld; }
FileHandle& WorldHighscoreHandle() { return gHighscore; }

}  // namespace morvane
