/*
 * Stores ranked times together with the fingerprint of the area they were made in, and trusts them
 * on reading only while that fingerprint still matches. Area lists are records of the open world's
 * highscore file; a user's times are blocks in the user data file, reached through the index entry
 * and its TOC slot. The update functions hold the exclusive lock around the matching read and
 * write, whose own scopes then nest in it.
 */
#include "storage/highscores.h"

#include <array>

#include "file_lock.h"
#include "open_files.h"
#include "record_io.h"
#include "storage/fingerprints.h"
#include "storage/user_files.h"
#include "storage/world_file.h"

namespace morvane {
namespace {

using namespace record_io;

using HighscoreRecord = std::array<std::uint8_t, kHighscoreRecordBytes>;
using BestTimesBlock = std::array<std::uint8_t, kBestTimesBlockBytes>;

// Only a time above 0 was ever entered into a list: 0 is an empty place, and a time below 0 comes
// from a clock that ran over midnight in older files. The lists are read as their entered times in
// the order they stand, closed up, then the empty places (a name of length 0 and time 0), so that
// ranking a time in fills the room there is and pushes out none of them.
bool IsEnteredTime(Centiseconds time) { return time > 0; }

}  // namespace

FileResult<AreaHighscores> ReadAreaHighscores(std::uint8_t n) {
  // The lock on the world file covers the highscore file too, so the record and the area it is
  // checked against belong to the same moment.
  FileLockScope lock(WorldFileHandle(), LockKind::Shared);
  if (!lock.outcome) return {lock.outcome};
  FileHandle& file = WorldHighscoreHandle();
  const FileResult<std::int64_t> records = Size(file);
  if (!records.outcome) return {About(FileKind::WorldHighscore, records.outcome)};
  // Areas count from 1 and records from 0: area 3 is record 2 and needs at least three records. A
  // shorter file is no failure, just an empty list.
  if (records.value < n) return {};
  HighscoreRecord record;
  if (FileOutcome read = Read(file, n - 1, record.data(), 1); !read) return {About(FileKind::WorldHighscore, read)};
  const FileResult<Fingerprint> fingerprint = AreaFingerprint(n);
  if (!fingerprint.outcome) return {fingerprint.outcome};
  // The area differs from the one these times were made in. The list reads as empty with outcome
  // Done, while the old record stays on disk until the next write.
  if (GetFingerprint(record.data() + kHighscoreEntriesBytes) != fingerprint.value) return {};
  FileResult<AreaHighscores> entries;
  std::size_t filled = 0;
  for (std::size_t i = 0; i < entries.value.size(); ++i) {
    const std::uint8_t* at = record.data() + i * kHighscoreEntryBytes;
    const Centiseconds time = GetInt32(at + kNameBytes);
    // `filled` moves only for entered times: 500, 0, -20, 730 become 500, 730 and then empty
    // places.
    if (IsEnteredTime(time)) entries.value[filled++] = {GetName(at), time};
  }
  return entries;
}

FileOutcome WriteAreaHighscores(std::uint8_t n, const AreaHighscores& entries) {
  // Entries are stored as given, without dropping or sorting; the filtering happens on reading.
  HighscoreRecord record{};
  for (std::size_t i = 0; i < entries.size(); ++i) {
    std::uint8_t* at = record.data() + i * kHighscoreEntryBytes;
    PutName(at, entries[i].name);
    PutInt32(at + kNameBytes, entries[i].time);
  }
  // Taken before the fingerprint is computed, so that the area can't change between that and the
  // write.
  FileLockScope lock(WorldFileHandle(), LockKind::Exclusive);
  if (!lock.outcome) return lock.outcome;
  const FileResult<Fingerprint> fingerprint = AreaFingerprint(n);
  if (!fingerprint.outcome) return fingerprint.outcome;
  PutFingerprint(record.data() + kHighscoreEntriesBytes, fingerprint.value);
  return About(FileKind::WorldHighscore, Write(WorldHighscoreHandle(), n - 1, record.data(), 1));
}

FileOutcome UpdateAreaHighscores(std::uint8_t n, const std::function<void(AreaHighscores&)>& change) {
  // Exclusive from the start: the read's shared scope may nest in it, but an exclusive scope
  // inside a shared one fails the check.
  FileLockScope lock(WorldFileHandle(), LockKind::Exclusive);
  if (!lock.outcome) return lock.outcome;
  FileResult<AreaHighscores> entries = ReadAreaHighscores(n);
  if (!entries.outcome) return entries.outcome;
  // Runs with the lock held. After a stale list it starts from empty places, and the write then
  // stores them under the current fingerprint.
  change(entries.value);
  return WriteAreaHighscores(n, entries.value);
}

FileResult<UserBestTimes> ReadUserBestTimes(const NameString& world, std::uint8_t n) {
  // Taking the lock may reopen the files on rebuilt ones, so the entry and the offsets are looked
  // up only under it.
  FileLockScope lock = LockUserFiles(LockKind::Shared);
  if (!lock.outcome) return {lock.outcome};
  const FileResult<std::int32_t> entry = FindWorldEntry(world);
  // For a world without an entry (-1) the outcome is Done, so the caller gets five zeros and no
  // failure.
  if (!entry.outcome || entry.value < 0) return {entry.outcome};
  const FileResult<UserToc> toc = ReadUserToc(entry.value);
  // Offset 0 can mark an unused slot because the data file begins with its password block.
  if (!toc.outcome || toc.value[n] == 0) return {toc.outcome};
  BestTimesBlock block;
  if (FileOutcome read = Read(UserDataHandle(), toc.value[n], block.data(), block.size()); !read) return {read};
  // Computed from area n of the open world, whatever `world` says, so `world` has to name the open
  // one.
  const FileResult<Fingerprint> fingerprint = AreaFingerprint(n);
  if (!fingerprint.outcome) return {fingerprint.outcome};
  if (GetFingerprint(block.data() + kBestTimesBytes) != fingerprint.value) return {};
  FileResult<UserBestTimes> times;
  std::size_t filled = 0;
  for (std::size_t i = 0; i < times.value.size(); ++i) {
    const Centiseconds time = GetInt32(block.data() + 4 * i);
    if (IsEnteredTime(time)) times.value[filled++] = time;
  }
  return times;
}

FileOutcome WriteUserBestTimes(const NameString& world, std::uint8_t n, const UserBestTimes& times) {
  BestTimesBlock block{};
  for (std::size_t i = 0; i < times.size(); ++i) PutInt32(block.data() + 4 * i, times[i]);
  const FileResult<Fingerprint> fingerprint = AreaFingerprint(n);
  if (!fingerprint.outcome) return fingerprint.outcome;
  PutFingerprint(block.data() + kBestTimesBytes, fingerprint.value);
  // Sets slot n only after the block is written, so a failed write leaves no slot pointing at a
  // missing block.
  return WriteUserRecord(world, n, block.data(), block.size());
}

FileOutcome UpdateUserBestTimes(const NameString& world, std::uint8_t n,
                                const std::function<void(UserBestTimes&)>& change) {
  // Held across both calls, so the times `change` sees are still the ones on disk when the new
  // block replaces them.
  FileLockScope lock = LockUserFiles(LockKind::Exclusive);
  if (!lock.outcome) return lock.outcome;
  FileResult<UserBestTimes> times = ReadUserBestTimes(world, n);
  if (!times.outcome) return times.outcome;
  change(times.value);
  return WriteUserBestTimes(world, n, times.value);
}

}  // namespace morvane
