#include "storage/user_files.h"

#include <array>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "file_lock.h"
#include "open_files.h"
#include "record_io.h"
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

FileResult<IndexRecord> ReadIndexRecord(std::int64_t at) {
  FileResult<IndexRecord> record;
  record.outcome = Read(gIndex, at, record.value.data(), 1);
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
FileOutcome InsertIndexEntry(const NameString& name, std::int32_t tocRecord) {
  const FileResult<std::int64_t> records = Size(gIndex);
  if (!records.outcome) return records.outcome;
  std::int64_t at = records.value;
  std::vector<IndexRecord> behind;  // from the last entry back
  while (at > 0) {
    const FileResult<IndexRecord> before = ReadIndexRecord(at - 1);
    if (!before.outcome) return before.outcome;
    if (IndexName(before.value).compare(name) <= 0) break;
    behind.push_back(before.value);
    --at;
  }
  IndexRecord entry{};
  PutName(entry.data(), name);
  PutInt32(entry.data() + kNameBytes, tocRecord);
  std::vector<std::uint8_t> placed(entry.begin(), entry.end());  // from `at` on, in order
  for (auto it = behind.rbegin(); it != behind.rend(); ++it) placed.insert(placed.end(), it->begin(), it->end());
  const std::size_t count = placed.size() / kIndexRecordBytes;
  if (FileOutcome moved = Write(gIndex, records.value, placed.data() + (count - 1) * kIndexRecordBytes, 1); !moved) {
    return moved;
  }
  if (count > 1) return Write(gIndex, at, placed.data(), count - 1);
  return {};
}

// Appends a TOC record and then the index entry that names it; the value is the record's number.
FileResult<std::int32_t> AppendWorldEntry(const NameString& name, const UserToc& toc) {
  const FileResult<std::int32_t> r = AppendOffset(gToc);
  if (!r.outcome) return r;
  if (FileOutcome written = WriteUserToc(r.value, toc); !written) return {written};
  if (FileOutcome inserted = InsertIndexEntry(name, r.value); !inserted) return {inserted};
  return r;
}

// The world's saved game as stored; false when its TOC has no saved game.
FileResult<bool> ReadSavedGameRecord(const NameString& world, SavedGameRecord& record) {
  const FileResult<std::int32_t> entry = FindWorldEntry(world);
  if (!entry.outcome || entry.value < 0) return {entry.outcome, false};
  const FileResult<UserToc> toc = ReadUserToc(entry.value);
  if (!toc.outcome || toc.value[0] == 0) return {toc.outcome, false};
  if (FileOutcome read = Read(gData, toc.value[0], record.data(), record.size()); !read) return {read};
  return {{}, true};
}

}  // namespace

FileLockScope LockUserFiles(LockKind kind) { return FileLockScope(gData, kind, UserFilesReplaced, ReopenUserFiles); }

namespace {

// Opens (or creates) the three files; on failure none is open.
FileOutcome OpenOrCreateUserFiles(bool create, const PasswordString& pw) {
  const std::string data = DataPath(gCurrentUserFileName);
  if (int code = OpenOrCreate(gData, data, 1, create)) {
    return FileOutcome::Failed(FileEnd::OpenFailed, FileKind::User, code);
  }
  if (create) {
    if (FileOutcome written = WriteFirstPasswordBlock(gData, data, pw); !written) return written;
  } else {
    const FileResult<bool> matches = PasswordBlockMatches(gData, pw);
    if (!matches.outcome) {
      static_cast<void>(Close(gData));  // the read's failure is the outcome
      return matches.outcome;
    }
    if (!matches.value) {
      if (FileOutcome closed = Close(gData); !closed) return closed;
      return FileOutcome::Failed(FileEnd::InvalidPassword, FileKind::User);
    }
  }
  if (int code = OpenOrCreate(gToc, TocPath(gCurrentUserFileName), kTocRecordBytes, create)) {
    if (FileOutcome closed = Close(gData); !closed) return closed;
    return FileOutcome::Failed(FileEnd::OpenFailed, FileKind::User, code);
  }
  if (int code = OpenOrCreate(gIndex, IndexPath(gCurrentUserFileName), kIndexRecordBytes, create)) {
    if (FileOutcome closed = Close(gData); !closed) return closed;
    if (FileOutcome closed = Close(gToc); !closed) return closed;
    return FileOutcome::Failed(FileEnd::OpenFailed, FileKind::User, code);
  }
  return {};
}

}  // namespace

FileOutcome OpenUserFiles(const NameString& name, bool create, const PasswordString& password) {
  gCurrentUserFileName = CutName(name);
  if (!create) return OpenOrCreateUserFiles(false, CutPassword(password));
  // No other instance creates or renames a user meanwhile. The name is checked again here: the
  // list it was checked against may be older than a user another instance made since.
  SharedNamesLock shared;
  if (!shared.outcome) return shared.outcome;
  if (UserNameTaken(gCurrentUserFileName)) return FileOutcome::Failed(FileEnd::NameTaken, FileKind::User);
  if (FileOutcome opened = OpenOrCreateUserFiles(true, CutPassword(password)); !opened) return opened;
  return shared.SyncUserDirectory();
}

FileOutcome CloseUserFiles() {
  const FileOutcome data = Close(gData);
  const FileOutcome toc = Close(gToc);
  const FileOutcome index = Close(gIndex);
  return !data ? data : !toc ? toc : index;
}

bool UserFilesOpen() { return gData.IsOpen(); }

const NameString& CurrentUserFileName() { return gCurrentUserFileName; }

FileOutcome ChangeUserPassword(const PasswordString& oldPassword, const PasswordString& newPassword) {
  FileLockScope lock = LockUserFiles(LockKind::Exclusive);
  if (!lock.outcome) return lock.outcome;
  const FileResult<bool> matches = PasswordBlockMatches(gData, oldPassword);
  if (!matches.outcome) return matches.outcome;
  if (!matches.value) return FileOutcome::Failed(FileEnd::InvalidPassword, FileKind::User);
  return WritePasswordBlock(gData, CutPassword(newPassword));
}

FileResult<std::int32_t> FindWorldEntry(const NameString& world) {
  const NameString name = CutName(world);
  FileLockScope lock = LockUserFiles(LockKind::Shared);
  if (!lock.outcome) return {lock.outcome};
  const FileResult<std::int64_t> records = Size(gIndex);
  if (!records.outcome) return {records.outcome};
  std::int64_t lo = 0;
  std::int64_t hi = records.value - 1;
  while (lo <= hi) {
    std::int64_t mid = lo + (hi - lo) / 2;
    const FileResult<IndexRecord> record = ReadIndexRecord(mid);
    if (!record.outcome) return {record.outcome};
    int order = IndexName(record.value).compare(name);  // unsigned bytes; a prefix sorts first
    if (order == 0) {
      std::int32_t toc = IndexToc(record.value);
      if (toc < 0) return {ReadFailure(kReadError, CallSite::Here())};  // no record before the first one
      return {{}, toc};
    }
    if (order < 0) {
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  return {{}, -1};
}

FileResult<std::int32_t> AddWorldEntry(const NameString& world, UserToc& toc) {
  FileLockScope lock = LockUserFiles(LockKind::Exclusive);
  if (!lock.outcome) return {lock.outcome};
  toc.fill(0);
  return AppendWorldEntry(CutName(world), toc);
}

FileResult<UserToc> ReadUserToc(std::int32_t record) {
  FileLockScope lock = LockUserFiles(LockKind::Shared);
  if (!lock.outcome) return {lock.outcome};
  TocRecord bytes;
  if (FileOutcome read = Read(gToc, record, bytes.data(), 1); !read) return {read};
  return {{}, GetToc(bytes.data())};
}

FileOutcome WriteUserToc(std::int32_t record, const UserToc& toc) {
  FileLockScope lock = LockUserFiles(LockKind::Exclusive);
  if (!lock.outcome) return lock.outcome;
  TocRecord bytes;
  PutToc(bytes.data(), toc);
  return Write(gToc, record, bytes.data(), 1);
}

FileOutcome WriteUserRecord(const NameString& world, std::size_t slot, const void* bytes, std::size_t size) {
  const NameString name = CutName(world);
  FileLockScope lock = LockUserFiles(LockKind::Exclusive);
  if (!lock.outcome) return lock.outcome;
  // The record is on disk before any slot names it: a failure in between leaves only bytes that
  // nothing reaches.
  const FileResult<std::int32_t> entry = FindWorldEntry(name);
  if (!entry.outcome) return entry.outcome;
  UserToc toc{};
  if (entry.value >= 0) {
    const FileResult<UserToc> read = ReadUserToc(entry.value);
    if (!read.outcome) return read.outcome;
    toc = read.value;
    if (toc[slot] != 0) return Write(gData, toc[slot], bytes, size);
  }
  const FileResult<std::int32_t> offset = AppendOffset(gData);
  if (!offset.outcome) return offset.outcome;
  toc[slot] = offset.value;
  if (FileOutcome written = Write(gData, toc[slot], bytes, size); !written) return written;
  if (entry.value >= 0) return WriteUserToc(entry.value, toc);
  return AppendWorldEntry(name, toc).outcome;
}

FileResult<bool> HasSavedGame(const NameString& world) {
  FileLockScope lock = LockUserFiles(LockKind::Shared);
  if (!lock.outcome) return {lock.outcome};
  SavedGameRecord record;
  const FileResult<bool> stored = ReadSavedGameRecord(world, record);
  if (!stored.outcome || !stored.value) return stored;
  std::uint8_t area = record[kAreaBytes];
  if (area == 0) return {{}, false};
  // A game saved in an area the world no longer reaches (its name now belongs to another world)
  // cannot be continued.
  const FileResult<std::uint8_t> count = AreaCount();
  if (!count.outcome || area > count.value) return {count.outcome, false};
  const FileResult<Fingerprint> fingerprint = WorldPrefixFingerprint(area);
  if (!fingerprint.outcome) return {fingerprint.outcome};
  return {{}, GetFingerprint(record.data() + kSavedStateBytes) == fingerprint.value};
}

FileResult<SavedState> ReadSavedGame(const NameString& world) {
  FileLockScope lock = LockUserFiles(LockKind::Shared);
  if (!lock.outcome) return {lock.outcome};
  FileResult<SavedState> state;
  SavedGameRecord record;
  const FileResult<bool> stored = ReadSavedGameRecord(world, record);
  state.outcome = stored.outcome;
  if (!stored.outcome || !stored.value) return state;
  std::memcpy(state.value.grid.cells.data(), record.data(), kAreaBytes);
  state.value.areaNumber = record[kAreaBytes];
  state.value.time = GetInt32(record.data() + kAreaBytes + 1);
  return state;
}

FileOutcome WriteSavedGame(const NameString& world, const SavedState& state) {
  SavedGameRecord record{};
  std::memcpy(record.data(), state.grid.cells.data(), kAreaBytes);
  record[kAreaBytes] = state.areaNumber;
  PutInt32(record.data() + kAreaBytes + 1, state.time);
  const FileResult<Fingerprint> fingerprint = WorldPrefixFingerprint(state.areaNumber);
  if (!fingerprint.outcome) return fingerprint.outcome;
  PutFingerprint(record.data() + kSavedStateBytes, fingerprint.value);

  return WriteUserRecord(world, 0, record.data(), record.size());
}

FileHandle& UserDataHandle() { return gData; }
FileHandle& UserTocHandle() { return gToc; }
FileHandle& UserIndexHandle() { return gIndex; }

}  // namespace morvane
