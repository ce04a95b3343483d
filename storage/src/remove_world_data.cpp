#include "storage/remove_world_data.h"

#include <algorithm>
#include <array>
#include <climits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/cp437.h"
#include "platform/files.h"
#include "file_lock.h"
#include "page_buffer.h"
#include "record_io.h"
#include "screenkit/message_box.h"
#include "storage/rename.h"
#include "storage/user_files.h"

namespace morvane {
namespace {

using namespace record_io;

const char* const kTempData = "user/temp.tsr";
const char* const kTempToc = "user/temp.ttc";
const char* const kTempIndex = "user/temp.tin";

struct TempFiles {
  FileHandle data, toc, index;
};

// Creates the three temporary files; on failure the ones made so far are closed again.
bool CreateTempFiles(TempFiles& temp) {
  int code = FileCreate(temp.data, kTempData, 1);
  if (code == 0) {
    code = FileCreate(temp.toc, kTempToc, kTocRecordBytes);
    if (code == 0) {
      code = FileCreate(temp.index, kTempIndex, kIndexRecordBytes);
      if (code != 0) Close(temp.toc);
    }
    if (code != 0) Close(temp.data);
  }
  if (code == 0) return true;
  ShowFileOpenError(static_cast<std::int16_t>(code), "TemporΣr"_cp);
  return false;
}

// A temporary file filled from its start in whole records, written in large pieces.
class Appender {
 public:
  explicit Appender(FileHandle& file) : file_(file) {}
  // The byte offset at which the next bytes land.
  std::int64_t End() const { return written_ + static_cast<std::int64_t>(used_); }
  // Room left in the piece before it is written.
  std::size_t Room() const { return pending_.size() - used_; }
  void Append(const std::uint8_t* bytes, std::size_t count) { std::copy_n(bytes, count, Reserve(count)); }
  // The place of the next `count` bytes (at most a piece), to be filled by the caller.
  std::uint8_t* Reserve(std::size_t count) {
    if (count > Room()) Flush();
    std::uint8_t* at = pending_.data() + used_;
    used_ += count;
    return at;
  }
  void Flush() {
    if (used_ == 0) return;
    Write(file_, written_ / file_.unit, pending_.data(), used_ / file_.unit);
    // The disk takes this piece while the next one is put together: the sync at the end then
    // waits for little more than the last piece.
    FileStartWriteback(file_, written_, static_cast<std::int64_t>(used_));
    written_ += static_cast<std::int64_t>(used_);
    used_ = 0;
  }

 private:
  FileHandle& file_;
  PageBuffer pending_{1 << 18};  // a piece; whole records fit, as no record is longer than 1 KB
  std::size_t used_ = 0;
  std::int64_t written_ = 0;
};

// All records of an open file, read at once.
class WholeFile {
 public:
  explicit WholeFile(FileHandle& file) : bytes_(static_cast<std::size_t>(Size(file)) * file.unit) {
    if (bytes_.size() > 0) Read(file, 0, bytes_.data(), bytes_.size() / file.unit);
  }
  const std::uint8_t* data() const { return bytes_.data(); }
  std::size_t size() const { return bytes_.size(); }

 private:
  PageBuffer bytes_;
};

// The TOC record `record` of the user's TOC file (held in `tocs`).
UserToc TocOf(const WholeFile& tocs, std::int32_t record) {
  if (record < 0 || (static_cast<std::size_t>(record) + 1) * kTocRecordBytes > tocs.size()) Fail(kReadError);
  return GetToc(tocs.data() + static_cast<std::size_t>(record) * kTocRecordBytes);
}

// Copies the kept blocks of the old data file to the new one. Where they lie in runs (a world's
// blocks one after another, as when its areas were played in turn), each run is read straight
// into the new file's piece, and only a few hundred kilobytes are held; where they are scattered
// in many short runs, the old data file is read whole once and the blocks come from memory.
class BlockCopier {
 public:
  BlockCopier(FileHandle& old, Appender& to, bool readWhole) : old_(old), to_(to) {
    if (readWhole) whole_.emplace(old);
  }
  // Appends the block of `bytes` at `offset` of the old file; returns its offset in the new one.
  std::int32_t Copy(std::int32_t offset, std::size_t bytes) {
    if (offset < 0) Fail(kReadError);
    if (whole_) {
      if (static_cast<std::size_t>(offset) + bytes > whole_->size()) Fail(kReadError);
      const std::int64_t at = NewOffset();
      to_.Append(whole_->data() + offset, bytes);
      return static_cast<std::int32_t>(at);
    }
    if (runBytes_ > 0 && (offset != runStart_ + static_cast<std::int64_t>(runBytes_) || runBytes_ + bytes > to_.Room())) {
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
  std::int64_t NewOffset() const {
    const std::int64_t at = to_.End() + static_cast<std::int64_t>(runBytes_);
    if (at > INT32_MAX) Fail(101);  // no slot could hold the offset
    return at;
  }
  // A run beyond the end of the old file ends the program with 100, as a block there does.
  void ReadRun() {
    Read(old_, runStart_, to_.Reserve(runBytes_), runBytes_);
    runBytes_ = 0;
  }

  FileHandle& old_;
  Appender& to_;
  std::optional<WholeFile> whole_;
  std::int64_t runStart_ = 0;
  std::size_t runBytes_ = 0;
};

using IndexEntry = std::array<std::uint8_t, kIndexRecordBytes>;

// Calls `keep(entry, toc)` for every index entry that stays, in index order, with a copy of its
// bytes and its TOC record.
template <typename KeepFn>
void ForEachKeptEntry(const WholeFile& index, const WholeFile& tocs, const NameString& world, KeepFn keep) {
  for (std::size_t at = 0; at + kIndexRecordBytes <= index.size(); at += kIndexRecordBytes) {
    IndexEntry entry{};
    std::copy_n(index.data() + at, kIndexRecordBytes, entry.begin());
    if (GetName(entry.data()) == world) continue;
    keep(entry, TocOf(tocs, GetInt32(entry.data() + kNameBytes)));
  }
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
std::size_t CountRuns(const WholeFile& index, const WholeFile& tocs, const NameString& world) {
  std::size_t runs = 0;
  std::int64_t next = -1;
  ForEachKeptEntry(index, tocs, world, [&](const IndexEntry&, UserToc toc) {
    ForEachBlock(toc, [&](std::int32_t offset, std::size_t bytes) {
      if (offset != next) ++runs;
      next = std::int64_t{offset} + static_cast<std::int64_t>(bytes);
    });
  });
  return runs;
}

// More runs than this, and one read of the whole old data file is quicker than a read per run.
constexpr std::size_t kMostRunsRead = 4096;

// The user's files without the world's entry, its TOC record and its blocks, into the temporary
// files: entries in index order, TOC records numbered in that order, blocks world by world. The
// old index and TOC file are read whole, the new files are written in large pieces.
void CopyWithout(const NameString& world, const std::array<std::uint8_t, kPasswordBlockBytes>& passwordBlock,
                 TempFiles& temp) {
  const WholeFile index(UserIndexHandle());
  const WholeFile tocs(UserTocHandle());
  Appender newData(temp.data), newToc(temp.toc), newIndex(temp.index);
  newData.Append(passwordBlock.data(), passwordBlock.size());
  BlockCopier blocks(UserDataHandle(), newData, CountRuns(index, tocs, world) > kMostRunsRead);
  std::int32_t kept = 0;
  ForEachKeptEntry(index, tocs, world, [&](IndexEntry entry, UserToc toc) {
    ForEachBlock(toc, [&](std::int32_t& slot, std::size_t bytes) { slot = blocks.Copy(slot, bytes); });
    std::array<std::uint8_t, kTocRecordBytes> tocBytes{};
    PutToc(tocBytes.data(), toc);
    newToc.Append(tocBytes.data(), tocBytes.size());
    PutInt32(entry.data() + kNameBytes, kept++);
    newIndex.Append(entry.data(), entry.size());
  });
  blocks.Finish();
  newData.Flush();
  newToc.Flush();
  newIndex.Flush();
}

void SyncAndClose(FileHandle& file) {
  if (int code = FileSync(file)) Fail(code);
  Close(file);
}

void DeleteOrStop(const std::string& path, std::string_view what) {
  if (int code = FileDelete(path)) {
    ShowDeleteError(static_cast<std::int16_t>(code), what);
    FatalFileStop();
  }
}

// The user's old data file, kept open (and with it its lock) after the other user files are
// closed, until the rebuilt files carry the user's names: another instance of this user waiting
// for the lock then finds the new files, not a name between two files. Closed at the end; on the
// way out through the fatal stop with the program.
struct OldDataFile {
  FileHandle file;
  ~OldDataFile() {
    if (file.IsOpen()) FileClose(file);
  }
};

}  // namespace

void RemoveWorldData(const NameString& world, const PasswordString& password) {
  // Another instance of this user waits until the files are rebuilt: nothing it writes can fall
  // between the copy and the replacement.
  FileLockScope lock = LockUserFiles(LockKind::Exclusive);
  std::array<std::uint8_t, kPasswordBlockBytes> passwordBlock{};
  Read(UserDataHandle(), 0, passwordBlock.data(), passwordBlock.size());
  const PasswordString stored = GetPassword(passwordBlock.data());
  if (!PasswordMatches(passwordBlock.data(), password)) {
    ShowInvalidPassword();
    return;
  }
  TempFiles temp;
  if (!CreateTempFiles(temp)) return;
  CopyWithout(CutName(world), passwordBlock, temp);
  // The new files are on disk before the first old one goes.
  SyncAndClose(temp.data);
  SyncAndClose(temp.toc);
  SyncAndClose(temp.index);

  const NameString user = CurrentUserFileName();
  const std::string base = "user/" + user;
  OldDataFile oldData{std::exchange(UserDataHandle(), FileHandle{})};
  CloseUserFiles();  // the TOC and index files
  DeleteOrStop(base + ".uin", "alte User-Index");
  DeleteOrStop(base + ".utc", "alte User-TOC");
  DeleteOrStop(base + ".usr", "alte User");
  RenameOrStop(kTempIndex, base + ".uin", "User-Index");
  RenameOrStop(kTempToc, base + ".utc", "User-TOC");
  RenameOrStop(kTempData, base + ".usr", "User");
  if (!OpenUserFiles(user, false, stored)) FatalFileStop();
  // The system frees the old data file's blocks at this close (some milliseconds at the limit):
  // that need not hold up the screen.
  FileCloseInBackground(oldData.file);
}

}  // namespace morvane
