#include "storage/remove_world_data.h"

#include <algorithm>
#include <array>
#include <climits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "file_lock.h"
#include "open_files.h"
#include "page_buffer.h"
#include "platform/files.h"
#include "record_io.h"
#include "storage/game_paths.h"
#include "storage/user_files.h"

namespace morvane {
namespace {

using namespace record_io;

const char* const kTempData = "user/temp.tsr";
const char* const kTempToc = "user/temp.ttc";
const char* const kTempIndex = "user/temp.tin";

// The three temporary files; those still open when it goes are closed (after a failure).
struct TempFiles {
  FileHandle data, toc, index;
  TempFiles() = default;
  TempFiles(const TempFiles&) = delete;
  TempFiles& operator=(const TempFiles&) = delete;
  ~TempFiles() {
    for (FileHandle* file : {&data, &toc, &index}) {
      if (file->IsOpen()) FileClose(*file);
    }
  }
};

// Creates the three temporary files new (never through a name that exists: the leftovers were
// removed before); on failure the ones made so far are closed again.
FileOutcome CreateTempFiles(TempFiles& temp) {
  int code = FileCreateNew(temp.data, kTempData, 1);
  if (code == 0) code = FileCreateNew(temp.toc, kTempToc, kTocRecordBytes);
  if (code == 0) code = FileCreateNew(temp.index, kTempIndex, kIndexRecordBytes);
  if (code == 0) return {};
  if (FileOutcome closed = Close(temp.toc); !closed) return closed;
  if (FileOutcome closed = Close(temp.data); !closed) return closed;
  return FileOutcome::Failed(FileEnd::OpenFailed, FileKind::Temporary, code);
}

// A temporary file filled from its start in whole records, written in large pieces. Its first
// failure stays its outcome, and it writes nothing after it.
class Appender {
 public:
  explicit Appender(FileHandle& file) : file_(file), outcome_(pending_.outcome) {}
  const FileOutcome& Outcome() const { return outcome_; }
  // The byte offset at which the next bytes land.
  std::int64_t End() const { return written_ + static_cast<std::int64_t>(used_); }
  // Room left in the piece before it is written.
  std::size_t Room() const { return pending_.size() - used_; }
  void Append(const std::uint8_t* bytes, std::size_t count) {
    if (std::uint8_t* at = Reserve(count)) std::copy_n(bytes, count, at);
  }
  // The place of the next `count` bytes (at most a piece), to be filled by the caller; none after
  // a failure.
  std::uint8_t* Reserve(std::size_t count) {
    if (count > Room()) Flush();
    if (!outcome_) return nullptr;
    std::uint8_t* at = pending_.data() + used_;
    used_ += count;
    return at;
  }
  void Flush() {
    if (!outcome_ || used_ == 0) return;
    outcome_ = Write(file_, written_ / file_.unit, pending_.data(), used_ / file_.unit);
    if (!outcome_) return;
    // The disk takes this piece while the next one is put together: the sync at the end then
    // waits for little more than the last piece.
    FileStartWriteback(file_, written_, static_cast<std::int64_t>(used_));
    written_ += static_cast<std::int64_t>(used_);
    used_ = 0;
  }

 private:
  FileHandle& file_;
  PageBuffer pending_{1 << 18};  // a piece; whole records fit, as no record is longer than 1 KB
  FileOutcome outcome_;
  std::size_t used_ = 0;
  std::int64_t written_ = 0;
};

// All records of an open file, read at once; `outcome` says whether they were.
class WholeFile {
 public:
  explicit WholeFile(FileHandle& file)
      : size_(Size(file)), bytes_(static_cast<std::size_t>(size_.outcome ? size_.value : 0) * file.unit) {
    outcome = !size_.outcome ? size_.outcome : bytes_.outcome;
    if (outcome && bytes_.size() > 0) outcome = Read(file, 0, bytes_.data(), bytes_.size() / file.unit);
  }
  const std::uint8_t* data() const { return bytes_.data(); }
  std::size_t size() const { return bytes_.size(); }

  FileOutcome outcome;

 private:
  FileResult<std::int64_t> size_;
  PageBuffer bytes_;
};

// The TOC record `record` of the user's TOC file (held in `tocs`).
FileResult<UserToc> TocOf(const WholeFile& tocs, std::int32_t record) {
  if (record < 0 || (static_cast<std::size_t>(record) + 1) * kTocRecordBytes > tocs.size()) {
    return {ReadFailure(kReadError, CallSite::Here())};
  }
  return {{}, GetToc(tocs.data() + static_cast<std::size_t>(record) * kTocRecordBytes)};
}

// Copies the kept blocks of the old data file to the new one. Where they lie in runs (a world's
// blocks one after another, as when its areas were played in turn), each run is read straight
// into the new file's piece, and only a few hundred kilobytes are held; where they are scattered
// in many short runs, the old data file is read whole once and the blocks come from memory. Its
// first failure, or that of the new file, stays its outcome, and it copies nothing after it.
class BlockCopier {
 public:
  BlockCopier(FileHandle& old, Appender& to, bool readWhole) : old_(old), to_(to) {
    if (readWhole) outcome_ = whole_.emplace(old).outcome;
  }
  FileOutcome Outcome() const { return outcome_ ? to_.Outcome() : outcome_; }
  // Appends the block of `bytes` at `offset` of the old file; returns its offset in the new one.
  std::int32_t Copy(std::int32_t offset, std::size_t bytes) {
    if (!Outcome()) return 0;
    if (offset < 0) return Failed(ReadFailure(kReadError, CallSite::Here()));
    if (whole_) {
      if (static_cast<std::size_t>(offset) + bytes > whole_->size()) {
        return Failed(ReadFailure(kReadError, CallSite::Here()));
      }
      const std::int64_t at = NewOffset();
      if (!outcome_) return 0;
      to_.Append(whole_->data() + offset, bytes);
      return static_cast<std::int32_t>(at);
    }
    if (runBytes_ > 0 &&
        (offset != runStart_ + static_cast<std::int64_t>(runBytes_) || runBytes_ + bytes > to_.Room())) {
      ReadRun();
    }
    if (runBytes_ == 0) {
      if (bytes > to_.Room()) to_.Flush();
      runStart_ = offset;
    }
    const std::int64_t at = NewOffset();
    runBytes_ += bytes;
    return static_cast<std::int32_t>(at);
  }
  void Finish() {
    if (runBytes_ > 0) ReadRun();
  }

 private:
  std::int32_t Failed(const FileOutcome& outcome) {
    outcome_ = outcome;
    return 0;
  }
  std::int64_t NewOffset() {
    const std::int64_t at = to_.End() + static_cast<std::int64_t>(runBytes_);
    if (at > INT32_MAX) return Failed(WriteFailure(kWriteError, CallSite::Here()));  // no slot could hold it
    return at;
  }
  // A run beyond the end of the old file fails with 100, as a block there does.
  void ReadRun() {
    std::uint8_t* to = Outcome() ? to_.Reserve(runBytes_) : nullptr;
    if (to != nullptr) outcome_ = Read(old_, runStart_, to, runBytes_);
    runBytes_ = 0;
  }

  FileHandle& old_;
  Appender& to_;
  std::optional<WholeFile> whole_;
  FileOutcome outcome_;
  std::int64_t runStart_ = 0;
  std::size_t runBytes_ = 0;
};

using IndexEntry = std::array<std::uint8_t, kIndexRecordBytes>;

// Calls `keep(entry, toc)` for every index entry that stays, in index order, with a copy of its
// bytes and its TOC record, until one of them fails; that failure, or a TOC record that is not
// there, is the outcome.
template <typename KeepFn>
FileOutcome ForEachKeptEntry(const WholeFile& index, const WholeFile& tocs, const NameString& world, KeepFn keep) {
  for (std::size_t at = 0; at + kIndexRecordBytes <= index.size(); at += kIndexRecordBytes) {
    IndexEntry entry{};
    std::copy_n(index.data() + at, kIndexRecordBytes, entry.begin());
    if (GetName(entry.data()) == world) continue;
    const FileResult<UserToc> toc = TocOf(tocs, GetInt32(entry.data() + kNameBytes));
    if (!toc.outcome) return toc.outcome;
    if (FileOutcome kept = keep(entry, toc.value); !kept) return kept;
  }
  return {};
}

// Calls `block(slot, bytes)` for every block a TOC record points to, in the order of the copy:
// the saved game, then the best times area by area.
template <typename BlockFn>
void ForEachBlock(UserToc& toc, BlockFn block) {
  if (toc[0] != 0) block(toc[0], kSavedGameBytes);
  for (std::size_t area = 1; area < toc.size(); ++area) {
    if (toc[area] != 0) block(toc[area], kBestTimesBlockBytes);
  }
}

// How many runs of adjacent blocks the copy reads, one read each when the file is not read whole.
FileResult<std::size_t> CountRuns(const WholeFile& index, const WholeFile& tocs, const NameString& world) {
  FileResult<std::size_t> runs{{}, 0};
  std::int64_t next = -1;
  runs.outcome = ForEachKeptEntry(index, tocs, world, [&](const IndexEntry&, UserToc toc) {
    ForEachBlock(toc, [&](std::int32_t offset, std::size_t bytes) {
      if (offset != next) ++runs.value;
      next = std::int64_t{offset} + static_cast<std::int64_t>(bytes);
    });
    return FileOutcome{};
  });
  return runs;
}

// More runs than this, and one read of the whole old data file is quicker than a read per run.
constexpr std::size_t kMostRunsRead = 4096;

// The first failure of the outcomes, or Done.
FileOutcome FirstFailure(std::initializer_list<FileOutcome> outcomes) {
  for (const FileOutcome& outcome : outcomes) {
    if (!outcome) return outcome;
  }
  return {};
}

// The user's files without the world's entry, its TOC record and its blocks, into the temporary
// files: entries in index order, TOC records numbered in that order, blocks world by world. The
// old index and TOC file are read whole, the new files are written in large pieces.
FileOutcome CopyWithout(const NameString& world, const std::array<std::uint8_t, kPasswordBlockBytes>& passwordBlock,
                        TempFiles& temp) {
  const WholeFile index(UserIndexHandle());
  if (!index.outcome) return index.outcome;
  const WholeFile tocs(UserTocHandle());
  if (!tocs.outcome) return tocs.outcome;
  Appender newData(temp.data), newToc(temp.toc), newIndex(temp.index);
  if (FileOutcome made = FirstFailure({newData.Outcome(), newToc.Outcome(), newIndex.Outcome()}); !made) return made;
  newData.Append(passwordBlock.data(), passwordBlock.size());
  const FileResult<std::size_t> runs = CountRuns(index, tocs, world);
  if (!runs.outcome) return runs.outcome;
  BlockCopier blocks(UserDataHandle(), newData, runs.value > kMostRunsRead);
  if (!blocks.Outcome()) return blocks.Outcome();
  std::int32_t kept = 0;
  const FileOutcome copied = ForEachKeptEntry(index, tocs, world, [&](IndexEntry entry, UserToc toc) {
    ForEachBlock(toc, [&](std::int32_t& slot, std::size_t bytes) { slot = blocks.Copy(slot, bytes); });
    if (!blocks.Outcome()) return blocks.Outcome();
    std::array<std::uint8_t, kTocRecordBytes> tocBytes{};
    PutToc(tocBytes.data(), toc);
    newToc.Append(tocBytes.data(), tocBytes.size());
    PutInt32(entry.data() + kNameBytes, kept++);
    newIndex.Append(entry.data(), entry.size());
    return FirstFailure({newToc.Outcome(), newIndex.Outcome()});
  });
  if (!copied) return copied;
  blocks.Finish();
  if (!blocks.Outcome()) return blocks.Outcome();
  newData.Flush();
  newToc.Flush();
  newIndex.Flush();
  return FirstFailure({newData.Outcome(), newToc.Outcome(), newIndex.Outcome()});
}

// Closes the file after its sync, also when the sync fails (then its failure is the outcome).
FileOutcome SyncAndClose(FileHandle& file) {
  if (int code = FileSync(file)) {
    FileClose(file);
    return WriteFailure(code, CallSite::Here());
  }
  return Close(file);
}

// The record that the complete temporary files are the new files of a user: the user's name
// block and a mark, made durable before the first old file goes. Without it (or with a torn one)
// the temporary files are leftovers and the user's files are untouched.
const char* const kIntent = "user/temp.tus";
constexpr std::array<std::uint8_t, 4> kIntentMark = {'M', 'V', 'R', 'M'};
constexpr std::size_t kIntentBytes = kNameBytes + kIntentMark.size();

// The temporary files and the user files they become, in the order of deleting and renaming.
const char* const kTempNames[3] = {kTempIndex, kTempToc, kTempData};
const char* const kExtensions[3] = {kUserExtensions[2], kUserExtensions[1], kUserExtensions[0]};
constexpr FileKind kKinds[3] = {FileKind::UserIndex, FileKind::UserToc, FileKind::UserData};

FileOutcome WriteIntent(const NameString& user) {
  std::array<std::uint8_t, kIntentBytes> bytes{};
  PutName(bytes.data(), user);
  std::copy(kIntentMark.begin(), kIntentMark.end(), bytes.begin() + kNameBytes);
  FileHandle file;
  if (int code = FileCreateNew(file, kIntent, 1)) {
    return FileOutcome::Failed(FileEnd::OpenFailed, FileKind::Temporary, code);
  }
  if (FileOutcome written = Write(file, 0, bytes.data(), bytes.size()); !written) {
    FileClose(file);
    return written;
  }
  return SyncAndClose(file);
}

std::optional<NameString> ReadIntent() {
  if (!FileExists(kIntent)) return std::nullopt;
  FileHandle file;
  if (FileOpen(file, kIntent, 1) != 0) return std::nullopt;
  std::array<std::uint8_t, kIntentBytes> bytes{};
  std::int64_t size = 0;
  const bool whole = FileSize(file, size) == 0 && size == static_cast<std::int64_t>(kIntentBytes) &&
                     FileRead(file, bytes.data(), bytes.size()) == 0;
  FileClose(file);
  if (!whole || bytes[0] == 0 || bytes[0] > kNameMax ||
      !std::equal(kIntentMark.begin(), kIntentMark.end(), bytes.begin() + kNameBytes)) {
    return std::nullopt;
  }
  return GetName(bytes.data());
}

RemovalStepHook gStepHook = nullptr;

// A point between two steps of the removal, for the tests that stop it there. Nothing in the game.
void Step(int step) {
  if (gStepHook != nullptr) gStepHook(step);
}

// Under the shared lock: a removal that an ended instance left after recording its intent is
// finished, or, where none of the user's old files was deleted yet, undone (the old files stay
// whole). Then the temporary files left by anything else go. A failed delete or rename leaves what
// it finds (the next removal then cannot create its temporary files and says so); a failed sync
// of the directory is the outcome.
FileOutcome FinishRemoval(SharedNamesLock& shared) {
  if (std::optional<NameString> user = ReadIntent()) {
    bool untouched = true;
    for (int i = 0; i < 3; ++i) {
      untouched = untouched && FileExists(kTempNames[i]) && FileExists(UserFilePath(*user, kExtensions[i]));
    }
    if (!untouched) {
      for (int i = 0; i < 3; ++i) {
        const std::string path = UserFilePath(*user, kExtensions[i]);
        if (!FileExists(kTempNames[i])) continue;  // renamed already
        if (FileExists(path) && FileDelete(path) != 0) return {};
        if (FileRename(kTempNames[i], path) != 0) return {};
      }
      if (FileOutcome synced = shared.SyncUserDirectory(); !synced) return synced;
    }
  }
  for (const char* name : kTempNames) {
    if (FileExists(name)) FileDelete(name);
  }
  if (FileExists(kIntent) && FileDelete(kIntent) == 0) return shared.SyncUserDirectory();
  return {};
}

}  // namespace

FileOutcome FinishInterruptedRemoval() {
  SharedNamesLock shared;
  if (!shared.outcome) return shared.outcome;
  return FinishRemoval(shared);
}

void SetRemovalStepHook(RemovalStepHook hook) { gStepHook = hook; }

FileOutcome RemoveWorldData(const NameString& world, const PasswordString& password) {
  FileOutcome removed;
  PasswordString stored;
  FileHandle oldData;  // keeps the user's lock until the rebuilt files carry the user's names
  const NameString user = CurrentUserFileName();
  {
    // Another instance of this user waits until the files are rebuilt: nothing it writes can fall
    // between the copy and the replacement.
    FileLockScope lock = LockUserFiles(LockKind::Exclusive);
    if (!lock.outcome) return lock.outcome;
    std::array<std::uint8_t, kPasswordBlockBytes> passwordBlock{};
    if (FileOutcome read = Read(UserDataHandle(), 0, passwordBlock.data(), passwordBlock.size()); !read) return read;
    stored = GetPassword(passwordBlock.data());
    if (!PasswordMatches(passwordBlock.data(), password)) {
      return FileOutcome::Failed(FileEnd::InvalidPassword, FileKind::User);
    }
    SharedNamesLock shared;
    if (!shared.outcome) return shared.outcome;
    if (FileOutcome finished = FinishRemoval(shared); !finished) return finished;
    {
      TempFiles temp;
      FileOutcome made = CreateTempFiles(temp);
      // The new files are on disk before the record that they are complete, and that record is on
      // disk before the first old file goes.
      if (made) made = CopyWithout(CutName(world), passwordBlock, temp);
      if (made) made = SyncAndClose(temp.data);
      if (made) made = SyncAndClose(temp.toc);
      if (made) made = SyncAndClose(temp.index);
      if (made) {
        Step(1);
        made = WriteIntent(user);
      }
      // The temporary files (or the record) cannot be made: nothing has changed.
      if (!made) return made;
    }
    if (FileOutcome synced = shared.SyncUserDirectory(); !synced) return synced;
    Step(2);
    oldData = std::exchange(UserDataHandle(), FileHandle{});
    removed = CloseUserFiles();  // the TOC and index files
    for (int i = 0; i < 3 && removed; ++i) {
      if (int code = FileDelete(UserFilePath(user, kExtensions[i]))) {
        removed = FileOutcome::Failed(FileEnd::DeleteFailed, kKinds[i], code);
      }
      Step(3 + i);
    }
    for (int i = 0; i < 3 && removed; ++i) {
      if (int code = FileRename(kTempNames[i], UserFilePath(user, kExtensions[i]))) {
        removed = FileOutcome::Failed(FileEnd::RenameFailed, kKinds[i], code);
      }
      Step(6 + i);
    }
    if (removed) removed = shared.SyncUserDirectory();  // a power loss cannot undo the renames
    if (removed) {
      if (int code = FileDelete(kIntent)) {
        // The files are whole; a later recovery drops the record.
        removed = FileOutcome::Failed(FileEnd::DeleteFailed, FileKind::Temporary, code);
      } else {
        removed = shared.SyncUserDirectory();
      }
      Step(9);
    }
    // The system frees the old data file's blocks at this close (some milliseconds at the
    // limit): that need not hold up the screen. Closing gives the user's lock back.
    FileCloseInBackground(oldData);
  }
  // No lock is held from here on. A removal stopped half-way is left for the next start (or the
  // next removal) to finish. The user's files are closed: after a failure the program cannot go on.
  if (!removed) return removed.Fatal();
  if (FileOutcome opened = OpenUserFiles(user, false, stored); !opened) return opened.Fatal();
  return {};
}

}  // namespace morvane
