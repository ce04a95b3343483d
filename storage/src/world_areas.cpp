/*
 * Makes, extends and reads world files by name, through handles of its own instead of the game's
 * open world. MakeWorld writes a world file and its highscore file as a pair and deletes both when
 * a later step fails. AddWorldAreas appends the areas a callback picks once it has seen those
 * already held, and ReadWorldAreas returns the held ones. The placing of areas is left to
 * CountAreasIn, ReadAreaIn and WriteAreaIn, which take no lock themselves. The first failure is
 * the one reported; a failed close counts when everything before it went well.
 */
#include "storage/world_areas.h"

#include <string>

#include "file_lock.h"
#include "platform/files.h"
#include "record_io.h"
#include "storage/game_paths.h"
#include "storage/world_file.h"
#include "world_records.h"

namespace morvane {
namespace {

using namespace record_io;

// The default argument is evaluated at the call, so the outcome carries the place of the failed
// check and not this helper's.
FileOutcome Failed(FileEnd end, FileKind file, int code = 0, CallSite where = CallSite::Here()) {
  return FileOutcome::Failed(end, file, code, where);
}

// NotAWorld for a world file too short to hold its password block.
FileOutcome HoldsPasswordBlock(FileHandle& world) {
  const FileResult<std::int64_t> size = Size(world);
  if (!size.outcome) return size.outcome;
  // CountAreasIn turns a negative count into 0, so without this test a file that is too short
  // would pass for a world with no areas. A file of exactly the block's size is such a world and
  // is accepted.
  if (size.value < static_cast<std::int64_t>(kPasswordBlockBytes)) return Failed(FileEnd::NotAWorld, FileKind::World);
  return {};
}

// Every whole area of an open world file (at most 255), under the lock the caller holds.
FileResult<std::vector<AreaGrid>> ReadAreas(FileHandle& world) {
  if (FileOutcome whole = HoldsPasswordBlock(world); !whole) return {whole};
  const FileResult<std::uint8_t> count = CountAreasIn(world);
  if (!count.outcome) return {count.outcome};
  FileResult<std::vector<AreaGrid>> areas;
  // The counter is an int because an 8-bit one would wrap from 255 to 0 and the loop over a full
  // world would not end.
  for (int n = 1; n <= count.value; ++n) {
    const FileResult<AreaGrid> area = ReadAreaIn(world, static_cast<std::uint8_t>(n));
    if (!area.outcome) return {area.outcome};
    areas.value.push_back(area.value);
  }
  return areas;
}

// Writes the areas as areas first, first + 1, ... of an open world file.
FileOutcome WriteAreasFrom(FileHandle& world, std::size_t first, const std::vector<AreaGrid>& areas) {
  for (std::size_t i = 0; i < areas.size(); ++i) {
    // The number fits 8 bits because the callers limit the total first; 256 would become 0 and
    // land before the first area. With 3 areas held and 2 to add, first is 4 and areas 4 and 5 are
    // written. Areas written before a failure stay for the caller to undo.
    if (FileOutcome written = WriteAreaIn(world, static_cast<std::uint8_t>(first + i), areas[i]); !written) {
      return written;
    }
  }
  return {};
}

FileOutcome Sync(FileHandle& file, CallSite where = CallSite::Here()) {
  if (int code = FileSync(file)) return WriteFailure(code, where);
  return {};
}

// Adds the chosen areas to an open world file under its exclusive lock.
FileOutcome AddAreas(FileHandle& world, const PasswordString& password,
                     const std::function<std::vector<AreaGrid>(const std::vector<AreaGrid>& held)>& choose) {
  FileLockScope lock(world, LockKind::Exclusive);  // as the game's own writes of the file
  if (!lock.outcome) return lock.outcome;
  // This comes before the password check because it also turns away a file too short for the block
  // that check reads.
  const FileResult<std::vector<AreaGrid>> held = ReadAreas(world);
  if (!held.outcome) return held.outcome;
  const FileResult<bool> matches = PasswordBlockMatches(world, password);
  if (!matches.outcome) return matches.outcome;
  if (!matches.value) return Failed(FileEnd::InvalidPassword, FileKind::World);
  // The callback runs with the lock held, so the areas it sees are still the held ones when its
  // choice is written behind them.
  const std::vector<AreaGrid> chosen = choose(held.value);
  // It is all or nothing: with 250 held, 5 more fit, while 6 are refused before a byte is written.
  if (held.value.size() + chosen.size() > static_cast<std::size_t>(kWorldAreasMax)) {
    return Failed(FileEnd::TooManyAreas, FileKind::World);
  }
  if (chosen.empty()) return {};
  const FileResult<std::int64_t> size = Size(world);
  if (!size.outcome) return size.outcome;
  FileOutcome written = WriteAreasFrom(world, held.value.size() + 1, chosen);
  // Success is reported after the sync, and a failed sync is cut back like a failed write.
  if (written) written = Sync(world);
  if (!written) FileTruncate(world, size.value);  // the file as it was
  return written;
}

}  // namespace

FileOutcome MakeWorld(const NameString& name, const PasswordString& password, const std::vector<AreaGrid>& areas,
                      bool replace, bool installed) {
  if (areas.size() > static_cast<std::size_t>(kWorldAreasMax)) return Failed(FileEnd::TooManyAreas, FileKind::World);
  const std::string world = WorldFilePath(name, FileKind::World);
  const std::string scores = WorldFilePath(name, FileKind::WorldHighscore);
  // Without replace, creation has to fail on an existing file, so that a world already under the
  // name is kept.
  auto create = [replace](FileHandle& file, const std::string& path, std::uint32_t unit) {
    return replace ? FileCreate(file, path, unit) : FileCreateNew(file, path, unit);
  };
  SharedNamesLock shared;  // no instance of the game creates or renames a world meanwhile
  if (!shared.outcome) return shared.outcome;
  FileHandle worldFile, scoresFile;
  if (int code = create(worldFile, world, 1)) {
    // Any failure while the file exists counts as a taken name. With replace an existing file is
    // expected, so the code is reported instead.
    return !replace && FileExists(world) ? Failed(FileEnd::NameTaken, FileKind::World)
                                         : Failed(FileEnd::OpenFailed, FileKind::World, code);
  }
  if (int code = create(scoresFile, scores, kHighscoreRecordBytes)) {
    FileClose(worldFile);
    FileDelete(world);
    return !replace && FileExists(scores) ? Failed(FileEnd::NameTaken, FileKind::WorldHighscore)
                                          : Failed(FileEnd::OpenFailed, FileKind::WorldHighscore, code);
  }
  // From here a failure is kept in `made` and skips the remaining writes, but not the closes, so
  // both handles are closed before the files are deleted.
  FileOutcome made = WritePasswordBlock(worldFile, CutPassword(password));
  if (made) made = WriteAreasFrom(worldFile, 1, areas);
  if (made) made = Sync(worldFile);
  if (made && installed) {
    // Mode 0640 lets the owner write and the group read. A group member's game is then refused
    // writing, which OpenWorld answers by opening the world for reading.
    if (int code = FileChangeMode(worldFile, 0640)) made = Failed(FileEnd::WriteFailed, FileKind::World, code);
  }
  if (FileOutcome closed = Close(worldFile); !closed && made) made = closed;
  if (int code = FileSync(scoresFile); code != 0 && made) {
    made = Failed(FileEnd::WriteFailed, FileKind::WorldHighscore, code);
  }
  if (FileOutcome closed = Close(scoresFile); !closed && made) made = About(FileKind::WorldHighscore, closed);
  // This does not depend on replace: a pair that stood under the name before is not brought back.
  if (!made) {
    FileDelete(world);
    FileDelete(scores);
  }
  return made;
}

FileOutcome AddWorldAreas(const NameString& name, const PasswordString& password,
                          const std::function<std::vector<AreaGrid>(const std::vector<AreaGrid>& held)>& choose) {
  FileHandle scores;
  // The highscore file is opened just to see that the pair is complete; if it cannot be, the world
  // file is left untouched.
  if (int code = FileOpen(scores, WorldFilePath(name, FileKind::WorldHighscore), kHighscoreRecordBytes)) {
    return Failed(FileEnd::OpenFailed, FileKind::WorldHighscore, code);
  }
  if (FileOutcome closed = Close(scores); !closed) return About(FileKind::WorldHighscore, closed);
  FileHandle world;
  if (int code = FileOpen(world, WorldFilePath(name, FileKind::World), 1)) {
    return Failed(FileEnd::OpenFailed, FileKind::World, code);
  }
  // The lock lives inside AddAreas, so it is released before the file is closed.
  const FileOutcome added = AddAreas(world, password, choose);
  const FileOutcome closed = Close(world);
  return added ? closed : added;
}

FileResult<std::vector<AreaGrid>> ReadWorldAreas(const NameString& name) {
  FileHandle world;
  if (int code = FileOpenForReading(world, WorldFilePath(name, FileKind::World), 1)) {
    return {Failed(FileEnd::OpenFailed, FileKind::World, code)};
  }
  // Declared outside the block so that the lock ends before the close while the areas survive it.
  FileResult<std::vector<AreaGrid>> areas;
  {
    FileLockScope lock(world, LockKind::Shared);  // as the game's own reads of the file
    areas = lock.outcome ? ReadAreas(world) : FileResult<std::vector<AreaGrid>>{lock.outcome};
  }
  // After a failed close the areas are still filled in, so the caller has to go by the outcome.
  if (FileOutcome closed = Close(world); !closed && areas.outcome) areas.outcome = closed;
  return areas;
}

}  // namespace morvane
