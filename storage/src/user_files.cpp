#include "storage/user_files.h"

#include <array>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "file_lock.h"
#include "open_files.h"
#include "record_io.h"
#include "storage/end_on_failure.h"  // until the operations report
#include "storage/fingerprints.h"
#include "storage/game_paths.h"
#include "storage/world_file.h"

namespace morvane {
namespace {

using namespace record_io;

using TocRecord = std::array<std::uint8_t, kTocRecordBytes>;
using IndexRecord = std::array<std::uint8_t, kIndexRecordBytes>;
using SavedGameRecord = std::array<std::uint8_t, kSavedGameBytes>;

FileHandle gData;   // user/NAME.usr, unit 1 byte
FileHandle gToc;    // user/NAME.utc, unit 1024 bytes
FileHandle gIndex;  // user/NAME.uin, unit 13 bytes
NameString gCurrentUserFileName;

std::string DataPath(const NameString& name) { return UserFilePath(name, kUserExtensions[0]); }
std::string TocPath(const NameString& name) { return UserFilePath(name, kUserExtensions[1]); }
std::string IndexPath(const NameString& name) { return UserFilePath(name, kUserExtensions[2]); }

int OpenOrCreate(FileHandle& file, const std::string& path, std::uint32_t unit, bool create) {
  return create ? FileCreate(file, path, unit) : FileOpen(file, path, unit);
}

NameString IndexName(const IndexRecord& record) { return GetName(record.data()); }
std::int32_t IndexToc(const IndexRecord& record) { return GetInt32(record.data() + kNameBytes); }

IndexRecord ReadIndexRecord(std::int64_t at) {
  IndexRecord record;
  EndOnFailure(Read(gIndex, at, record.data(), 1));
  return record;
}

// Another instance of this user rebuilt the three files (removing a world's data) since they
// were opened here: what is written to the old ones would be lost, so the new ones are opened.
// Asked with the data file's lock held; renamed files are still the same files. The data file is
// opened first; the other two only once its lock is held and it is still the one under the name,
// when no rebuild of it can be half-way (a rebuild holds that lock until the new files are named).
bool gTocAndIndexToOpen = false;

FileResult<bool> UserFilesReplaced() {
  if (WhatPathHolds(gData, DataPath(gCurrentUserFileName)) == PathHolds::OtherFile) return {{}, true};
  if (gTocAndIndexToOpen) {
    gTocAndIndexToOpen = false;
    int code = FileOpen(gToc, TocPath(gCurrentUserFileName), kTocRecordBytes);
    if (code == 0) code = FileOpen(gIndex, IndexPath(gCurrentUserFileName), kIndexRecordBytes);
    if (code != 0) return {ReadFailure(code, CallSite::Here())};
  }
  return {{}, false};
}

FileOutcome ReopenUserFiles() {
  ForgetLocks(gData);
  FileClose(gData);
  FileClose(gToc);
  FileClose(gIndex);
  // Between the rebuild's deleting and renaming the name is missing for a moment.
  for (int attempt = 1;; ++attempt) {
    const int code = FileOpen(gData, DataPath(gCurrentUserFileName), 1);
    if (code == 0) break;
    if (code != 2 || attempt == 1000) return ReadFailure(code, CallSite::Here());
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  gTocAndIndexToOpen = true;
  return {};
}

// Inserts (name, toc record) into the index so that it stays sorted. The entries that sort behind
// the name are read from the last one back. The last of them is written one place further on
// first, the only write that makes the file longer (and so the one a full disk stops); then the
// new entry and the others in one write over the places they take.
void InsertIndexEntry(const NameString& name, std::int32_t tocRecord) {
  const std::int64_t records = EndOnFailure(Size(gIndex));
  std::int64_t at = records;
  std::vector<IndexRecord> behind;  // from the last entry back
  while (at > 0) {
    IndexRecord before = ReadIndexRecord(at - 1);
    if (IndexName(before).compare(name) <= 0) break;
    behind.push_back(before);
    --at;
  }
  IndexRecord entry{};
  PutName(entry.data(), name);
  PutInt32(entry.data() + kNameBytes, tocRecord);
  std::vector<std::uint8_t> placed(entry.begin(), entry.end());  // from `at` on, in order
  for (auto it = behind.rbegin(); it != behind.rend(); ++it) placed.insert(placed.end(), it->begin(), it->end());
  const std::size_t count = placed.size() / kIndexRecordBytes;
  EndOnFailure(Write(gIndex, records, placed.data() + (count - 1) * kIndexRecordBytes, 1));
  if (count > 1) EndOnFailure(Write(gIndex, at, placed.data(), count - 1));
}

// Appends a TOC record and then the index entry that names it.
std::int32_t AppendWorldEntry(const NameString& name, const UserToc& toc) {
  const std::int32_t r = EndOnFailure(AppendOffset(gToc));
  WriteUserToc(r, toc);
  InsertIndexEntry(name, r);
  return r;
}

// The world's saved game as stored, or false when its TOC has no saved game.
bool ReadSavedGameRecord(const NameString& world, SavedGameRecord& record) {
  std::int32_t entry = FindWorldEntry(world);
  if (entry < 0) return false;
  UserToc toc = ReadUserToc(entry);
  if (toc[0] == 0) return false;
  EndOnFailure(Read(gData, toc[0], record.data(), record.size()));
  return true;
}

}  // namespace

FileLockScope LockUserFiles(LockKind kind) { return FileLockScope(gData, kind, UserFilesReplaced, ReopenUserFiles); }

namespace {

// Opens (or creates) the three files; 0, -1 after a wrong password, or the error number of the
// failed open.
int OpenOrCreateUserFiles(bool create, const PasswordString& pw) {
  const std::string data = DataPath(gCurrentUserFileName);
  if (int code = OpenOrCreate(gData, data, 1, create)) return code;
  if (create) {
    EndOnFailure(WriteFirstPasswordBlock(gData, data, pw));
  } else if (!EndOnFailure(PasswordBlockMatches(gData, pw))) {
    EndOnFailure(Close(gData));
    return -1;
  }
  if (int code = OpenOrCreate(gToc, TocPath(gCurrentUserFileName), kTocRecordBytes, create)) {
    EndOnFailure(Close(gData));
    return code;
  }
  if (int code = OpenOrCreate(gIndex, IndexPath(gCurrentUserFileName), kIndexRecordBytes, create)) {
    EndOnFailure(Close(gData));
    EndOnFailure(Close(gToc));
    return code;
  }
  return 0;
}

}  // namespace

FileOutcome OpenUserFiles(const NameString& name, bool create, const PasswordString& password) {
  gCurrentUserFileName = CutName(name);
  int code = 0;
  if (create) {
    // No other instance creates or renames a user meanwhile. The name is checked again here: the
    // list it was checked against may be older than a user another instance made since.
    SharedNamesLock shared;
    EndOnFailure(shared.outcome);
    if (UserNameTaken(gCurrentUserFileName)) return FileOutcome::Failed(FileEnd::NameTaken, FileKind::User);
    code = OpenOrCreateUserFiles(true, CutPassword(password));
    if (code == 0) EndOnFailure(shared.SyncUserDirectory());
  } else {
    code = OpenOrCreateUserFiles(false, CutPassword(password));
  }
  if (code == -1) return FileOutcome::Failed(FileEnd::InvalidPassword, FileKind::User);
  if (code != 0) return FileOutcome::Failed(FileEnd::OpenFailed, FileKind::User, code);
  return {};
}

void CloseUserFiles() {
  EndOnFailure(Close(gData));
  EndOnFailure(Close(gToc));
  EndOnFailure(Close(gIndex));
}

bool UserFilesOpen() { return gData.IsOpen(); }

const NameString& CurrentUserFileName() { return gCurrentUserFileName; }

FileOutcome ChangeUserPassword(const PasswordString& oldPassword, const PasswordString& newPassword) {
  FileLockScope lock = LockUserFiles(LockKind::Exclusive);
  EndOnFailure(lock.outcome);
  if (!EndOnFailure(PasswordBlockMatches(gData, oldPassword))) {
    return FileOutcome::Failed(FileEnd::InvalidPassword, FileKind::User);
  }
  EndOnFailure(WritePasswordBlock(gData, CutPassword(newPassword)));
  return {};
}

std::int32_t FindWorldEntry(const NameString& world) {
  const NameString name = CutName(world);
  FileLockScope lock = LockUserFiles(LockKind::Shared);
  EndOnFailure(lock.outcome);
  std::int64_t lo = 0;
  std::int64_t hi = EndOnFailure(Size(gIndex)) - 1;
  while (lo <= hi) {
    std::int64_t mid = lo + (hi - lo) / 2;
    IndexRecord record = ReadIndexRecord(mid);
    int order = IndexName(record).compare(name);  // unsigned bytes; a prefix sorts first
    if (order == 0) {
      std::int32_t toc = IndexToc(record);
      if (toc < 0) EndOnFailure(ReadFailure(kReadError, CallSite::Here()));  // no record before the first one
      return toc;
    }
    if (order < 0) {
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  return -1;
}

std::int32_t AddWorldEntry(const NameString& world, UserToc& toc) {
  FileLockScope lock = LockUserFiles(LockKind::Exclusive);
  EndOnFailure(lock.outcome);
  toc.fill(0);
  return AppendWorldEntry(CutName(world), toc);
}

UserToc ReadUserToc(std::int32_t record) {
  FileLockScope lock = LockUserFiles(LockKind::Shared);
  EndOnFailure(lock.outcome);
  TocRecord bytes;
  EndOnFailure(Read(gToc, record, bytes.data(), 1));
  return GetToc(bytes.data());
}

void WriteUserToc(std::int32_t record, const UserToc& toc) {
  FileLockScope lock = LockUserFiles(LockKind::Exclusive);
  EndOnFailure(lock.outcome);
  TocRecord bytes;
  PutToc(bytes.data(), toc);
  EndOnFailure(Write(gToc, record, bytes.data(), 1));
}

void WriteUserRecord(const NameString& world, std::size_t slot, const void* bytes, std::size_t size) {
  const NameString name = CutName(world);
  FileLockScope lock = LockUserFiles(LockKind::Exclusive);
  EndOnFailure(lock.outcome);
  // The record is on disk before any slot names it: a failure in between leaves only bytes that
  // nothing reaches.
  std::int32_t entry = FindWorldEntry(name);
  UserToc toc{};
  if (entry >= 0) {
    toc = ReadUserToc(entry);
    if (toc[slot] != 0) {
      EndOnFailure(Write(gData, toc[slot], bytes, size));
      return;
    }
  }
  toc[slot] = EndOnFailure(AppendOffset(gData));
  EndOnFailure(Write(gData, toc[slot], bytes, size));
  if (entry >= 0) {
    WriteUserToc(entry, toc);
  } else {
    AppendWorldEntry(name, toc);
  }
}

bool HasSavedGame(const NameString& world) {
  FileLockScope lock = LockUserFiles(LockKind::Shared);
  EndOnFailure(lock.outcome);
  SavedGameRecord record;
  if (!ReadSavedGameRecord(world, record)) return false;
  std::uint8_t area = record[kAreaBytes];
  if (area == 0) return false;
  // A game saved in an area the world no longer reaches (its name now belongs to another world)
  // cannot be continued.
  if (area > EndOnFailure(AreaCount())) return false;
  return GetFingerprint(record.data() + kSavedStateBytes) == EndOnFailure(WorldPrefixFingerprint(area));
}

SavedState ReadSavedGame(const NameString& world) {
  FileLockScope lock = LockUserFiles(LockKind::Shared);
  EndOnFailure(lock.outcome);
  SavedState state;
  SavedGameRecord record;
  if (!ReadSavedGameRecord(world, record)) return state;
  std::memcpy(state.grid.cells.data(), record.data(), kAreaBytes);
  state.areaNumber = record[kAreaBytes];
  state.time = GetInt32(record.data() + kAreaBytes + 1);
  return state;
}

void WriteSavedGame(const NameString& world, const SavedState& state) {
  SavedGameRecord record{};
  std::memcpy(record.data(), state.grid.cells.data(), kAreaBytes);
  record[kAreaBytes] = state.areaNumber;
  PutInt32(record.data() + kAreaBytes + 1, state.time);
  PutFingerprint(record.data() + kSavedStateBytes, EndOnFailure(WorldPrefixFingerprint(state.areaNumber)));

  WriteUserRecord(world, 0, record.data(), record.size());
}

FileHandle& UserDataHandle() { return gData; }
FileHandle& UserTocHandle() { return gToc; }
FileHandle& UserIndexHandle() { return gIndex; }

}  // namespace morvane
