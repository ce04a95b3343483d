#include "storage/highscores.h"

#include <array>

#include "file_lock.h"
#include "open_files.h"
#include "record_io.h"
#include "storage/end_on_failure.h"  // until the operations report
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

AreaHighscores ReadAreaHighscores(std::uint8_t n) {
  FileLockScope lock(WorldFileHandle(), LockKind::Shared);
  EndOnFailure(lock.outcome);
  FileHandle& file = WorldHighscoreHandle();
  if (EndOnFailure(Size(file)) < n) return {};
  HighscoreRecord record;
  EndOnFailure(Read(file, n - 1, record.data(), 1));
  if (GetFingerprint(record.data() + kHighscoreEntriesBytes) != EndOnFailure(AreaFingerprint(n))) return {};
  AreaHighscores entries;
  std::size_t filled = 0;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::uint8_t* at = record.data() + i * kHighscoreEntryBytes;
    const Centiseconds time = GetInt32(at + kNameBytes);
    if (IsEnteredTime(time)) entries[filled++] = {GetName(at), time};
  }
  return entries;
}

void WriteAreaHighscores(std::uint8_t n, const AreaHighscores& entries) {
  HighscoreRecord record{};
  for (std::size_t i = 0; i < entries.size(); ++i) {
    std::uint8_t* at = record.data() + i * kHighscoreEntryBytes;
    PutName(at, entries[i].name);
    PutInt32(at + kNameBytes, entries[i].time);
  }
  FileLockScope lock(WorldFileHandle(), LockKind::Exclusive);
  EndOnFailure(lock.outcome);
  PutFingerprint(record.data() + kHighscoreEntriesBytes, EndOnFailure(AreaFingerprint(n)));
  EndOnFailure(Write(WorldHighscoreHandle(), n - 1, record.data(), 1));
}

void UpdateAreaHighscores(std::uint8_t n, const std::function<void(AreaHighscores&)>& change) {
  FileLockScope lock(WorldFileHandle(), LockKind::Exclusive);
  EndOnFailure(lock.outcome);
  AreaHighscores entries = ReadAreaHighscores(n);
  change(entries);
  WriteAreaHighscores(n, entries);
}

UserBestTimes ReadUserBestTimes(const NameString& world, std::uint8_t n) {
  FileLockScope lock = LockUserFiles(LockKind::Shared);
  EndOnFailure(lock.outcome);
  std::int32_t entry = FindWorldEntry(world);
  if (entry < 0) return {};
  UserToc toc = ReadUserToc(entry);
  if (toc[n] == 0) return {};
  BestTimesBlock block;
  EndOnFailure(Read(UserDataHandle(), toc[n], block.data(), block.size()));
  if (GetFingerprint(block.data() + kBestTimesBytes) != EndOnFailure(AreaFingerprint(n))) return {};
  UserBestTimes times{};
  std::size_t filled = 0;
  for (std::size_t i = 0; i < times.size(); ++i) {
    const Centiseconds time = GetInt32(block.data() + 4 * i);
    if (IsEnteredTime(time)) times[filled++] = time;
  }
  return times;
}

void WriteUserBestTimes(const NameString& world, std::uint8_t n, const UserBestTimes& times) {
  BestTimesBlock block{};
  for (std::size_t i = 0; i < times.size(); ++i) PutInt32(block.data() + 4 * i, times[i]);
  PutFingerprint(block.data() + kBestTimesBytes, EndOnFailure(AreaFingerprint(n)));
  WriteUserRecord(world, n, block.data(), block.size());
}

void UpdateUserBestTimes(const NameString& world, std::uint8_t n, const std::function<void(UserBestTimes&)>& change) {
  FileLockScope lock = LockUserFiles(LockKind::Exclusive);
  EndOnFailure(lock.outcome);
  UserBestTimes times = ReadUserBestTimes(world, n);
  change(times);
  WriteUserBestTimes(world, n, times);
}

}  // namespace morvane
