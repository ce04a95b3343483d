#include "storage/world_areas.h"

#include <algorithm>
#include <string>

#include "file_lock.h"
#include "platform/files.h"
#include "record_io.h"
#include "storage/end_on_failure.h"  // until the operations report
#include "storage/game_paths.h"
#include "storage/world_file.h"

namespace morvane {
namespace {

using namespace record_io;

FileOutcome Failed(FileEnd end, FileKind file, int code = 0) { return FileOutcome::Failed(end, file, code); }

std::vector<std::uint8_t> AreaBytes(const std::vector<AreaGrid>& areas) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(areas.size() * kAreaBytes);
  for (const AreaGrid& grid : areas) bytes.insert(bytes.end(), grid.cells.begin(), grid.cells.end());
  return bytes;
}

// Writes the bytes at byte `at` of a file of unit 1 and makes them durable; 0 or the error number.
int WriteAt(FileHandle& file, std::int64_t at, const std::vector<std::uint8_t>& bytes) {
  int code = FileSeek(file, at);
  if (code == 0 && !bytes.empty()) code = FileWrite(file, bytes.data(), bytes.size());
  if (code == 0) code = FileSync(file);
  return code;
}

// The whole areas behind the password block of a file of `bytes` bytes.
std::int64_t WholeAreas(std::int64_t bytes) {
  return (bytes - static_cast<std::int64_t>(kPasswordBlockBytes)) / static_cast<std::int64_t>(kAreaBytes);
}

// The areas an open world file holds, under the lock the caller holds.
FileOutcome ReadHeld(FileHandle& world, std::vector<AreaGrid>& areas, std::int64_t& size) {
  if (int code = FileSize(world, size)) return Failed(FileEnd::ReadFailed, FileKind::World, code);
  if (size < static_cast<std::int64_t>(kPasswordBlockBytes)) return Failed(FileEnd::NotAWorld, FileKind::World);
  const auto count = static_cast<std::size_t>(std::min<std::int64_t>(WholeAreas(size), kWorldAreasMax));
  areas.assign(count, AreaGrid{});
  std::vector<std::uint8_t> bytes(count * kAreaBytes);
  int code = FileSeek(world, static_cast<std::int64_t>(kPasswordBlockBytes));
  if (code == 0 && count > 0) code = FileRead(world, bytes.data(), bytes.size());
  if (code != 0) return Failed(FileEnd::ReadFailed, FileKind::World, code);
  for (std::size_t i = 0; i < count; ++i) {
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(i * kAreaBytes), kAreaBytes, areas[i].cells.begin());
  }
  return {};
}

}  // namespace

FileOutcome MakeWorld(const NameString& name, const PasswordString& password, const std::vector<AreaGrid>& areas,
                      bool replace, bool installed) {
  if (areas.size() > static_cast<std::size_t>(kWorldAreasMax)) return Failed(FileEnd::TooManyAreas, FileKind::World);
  const std::string world = WorldFilePath(name, FileKind::World);
  const std::string scores = WorldFilePath(name, FileKind::WorldHighscore);
  auto create = [replace](FileHandle& file, const std::string& path, std::uint32_t unit) {
    return replace ? FileCreate(file, path, unit) : FileCreateNew(file, path, unit);
  };
  SharedNamesLock shared;  // no instance of the game creates or renames a world meanwhile
  EndOnFailure(shared.outcome);
  FileHandle worldFile, scoresFile;
  if (int code = create(worldFile, world, 1)) {
    return !replace && FileExists(world) ? Failed(FileEnd::NameTaken, FileKind::World)
                                         : Failed(FileEnd::OpenFailed, FileKind::World, code);
  }
  if (int code = create(scoresFile, scores, kHighscoreRecordBytes)) {
    FileClose(worldFile);
    FileDelete(world);
    return !replace && FileExists(scores) ? Failed(FileEnd::NameTaken, FileKind::WorldHighscore)
                                          : Failed(FileEnd::OpenFailed, FileKind::WorldHighscore, code);
  }
  std::vector<std::uint8_t> bytes(kPasswordBlockBytes, 0);
  PutPassword(bytes.data(), CutPassword(password));
  const std::vector<std::uint8_t> areaBytes = AreaBytes(areas);
  bytes.insert(bytes.end(), areaBytes.begin(), areaBytes.end());
  FileOutcome made;
  if (int code = WriteAt(worldFile, 0, bytes)) made = Failed(FileEnd::WriteFailed, FileKind::World, code);
  if (installed && made) {
    if (int code = FileChangeMode(worldFile, 0640)) made = Failed(FileEnd::WriteFailed, FileKind::World, code);
  }
  if (int code = FileClose(worldFile); code != 0 && made) made = Failed(FileEnd::WriteFailed, FileKind::World, code);
  if (int code = FileSync(scoresFile); code != 0 && made) {
    made = Failed(FileEnd::WriteFailed, FileKind::WorldHighscore, code);
  }
  if (int code = FileClose(scoresFile); code != 0 && made) {
    made = Failed(FileEnd::WriteFailed, FileKind::WorldHighscore, code);
  }
  if (!made) {
    FileDelete(world);
    FileDelete(scores);
  }
  return made;
}

FileOutcome AddWorldAreas(const NameString& name, const PasswordString& password,
                          const std::function<std::vector<AreaGrid>(const std::vector<AreaGrid>& held)>& choose) {
  FileHandle scores;
  if (int code = FileOpen(scores, WorldFilePath(name, FileKind::WorldHighscore), kHighscoreRecordBytes)) {
    return Failed(FileEnd::OpenFailed, FileKind::WorldHighscore, code);
  }
  if (int code = FileClose(scores)) return Failed(FileEnd::WriteFailed, FileKind::WorldHighscore, code);
  FileHandle world;
  if (int code = FileOpen(world, WorldFilePath(name, FileKind::World), 1)) {
    return Failed(FileEnd::OpenFailed, FileKind::World, code);
  }
  FileOutcome added;
  {
    FileLockScope lock(world, LockKind::Exclusive);  // as the game's own writes of the file
    EndOnFailure(lock.outcome);
    std::vector<AreaGrid> held;
    std::int64_t size = 0;
    std::array<std::uint8_t, kPasswordBlockBytes> block{};
    added = ReadHeld(world, held, size);
    if (added) {
      int code = FileSeek(world, 0);
      if (code == 0) code = FileRead(world, block.data(), block.size());
      if (code != 0) {
        added = Failed(FileEnd::ReadFailed, FileKind::World, code);
      } else if (!PasswordMatches(block.data(), password)) {
        added = Failed(FileEnd::InvalidPassword, FileKind::World);
      }
    }
    if (added) {
      const std::vector<AreaGrid> chosen = choose(held);
      const std::int64_t whole = WholeAreas(size);
      if (whole + static_cast<std::int64_t>(chosen.size()) > kWorldAreasMax) {
        added = Failed(FileEnd::TooManyAreas, FileKind::World);
      } else if (!chosen.empty()) {
        const std::int64_t at =
            static_cast<std::int64_t>(kPasswordBlockBytes) + whole * static_cast<std::int64_t>(kAreaBytes);
        if (int code = WriteAt(world, at, AreaBytes(chosen))) {
          FileTruncate(world, size);  // the file as it was
          added = Failed(FileEnd::WriteFailed, FileKind::World, code);
        }
      }
    }
  }
  if (int code = FileClose(world); code != 0 && added) added = Failed(FileEnd::WriteFailed, FileKind::World, code);
  return added;
}

FileOutcome ReadWorldAreas(const NameString& name, std::vector<AreaGrid>& areas) {
  FileHandle world;
  if (int code = FileOpenForReading(world, WorldFilePath(name, FileKind::World), 1)) {
    return Failed(FileEnd::OpenFailed, FileKind::World, code);
  }
  FileOutcome read;
  {
    FileLockScope lock(world, LockKind::Shared);  // as the game's own reads of the file
    EndOnFailure(lock.outcome);
    std::int64_t size = 0;
    read = ReadHeld(world, areas, size);
  }
  if (int code = FileClose(world); code != 0 && read) read = Failed(FileEnd::ReadFailed, FileKind::World, code);
  return read;
}

}  // namespace morvane
