#include "storage/remove_world_data.h"

#include <algorithm>
#include <array>
#include <climits>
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

constexpr std::uint32_t kTocRecordBytes = 1024;
constexpr std::uint32_t kIndexRecordBytes = 13;
constexpr std::size_t kSavedGameBytes = 781;
constexpr std::size_t kBestTimesBlockBytes = 46;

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
  void Append(const std::uint8_t* bytes, std::size_t count) {
    if (used_ + count > pending_.size()) Flush();
    std::copy_n(bytes, count, pending_.data() + used_);
    used_ += count;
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
  PageBuffer pending_{1 << 20};  // a piece; whole records fit, as no record is longer than 1 KB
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
  const std::uint8_t* bytes = tocs.data() + static_cast<std::size_t>(record) * kTocRecordBytes;
  UserToc toc;
  for (std::size_t slot = 0; slot < toc.size(); ++slot) toc[slot] = GetInt32(bytes + 4 * slot);
  return toc;
}

// Appends the block of `bytes` at `offset` of the user's data file (held in `data`) to the new one
// and returns its new offset.
std::int32_t CopyBlock(const WholeFile& data, Appender& to, std::int32_t offset, std::size_t bytes) {
  if (offset < 0 || static_cast<std::size_t>(offset) + bytes > data.size()) Fail(kReadError);
  const std::int64_t at = to.End();
  if (at > INT32_MAX) Fail(101);  // no slot could hold the offset
  to.Append(data.data() + offset, bytes);
  return static_cast<std::int32_t>(at);
}

// The user's files without the world's entry, its TOC record and its blocks, into the temporary
// files: entries in index order, TOC records numbered in that order, blocks world by world. The
// old files are read whole, the new ones are written in large pieces.
void CopyWithout(const NameString& world, const std::array<std::uint8_t, kPasswordBlockBytes>& passwordBlock,
                 TempFiles& temp) {
  const WholeFile index(UserIndexHandle());
  const WholeFile tocs(UserTocHandle());
  const WholeFile data(UserDataHandle());
  Appender newData(temp.data), newToc(temp.toc), newIndex(temp.index);
  newData.Append(passwordBlock.data(), passwordBlock.size());
  std::int64_t kept = 0;
  for (std::size_t at = 0; at + kIndexRecordBytes <= index.size(); at += kIndexRecordBytes) {
    std::array<std::uint8_t, kIndexRecordBytes> entry{};
    std::copy_n(index.data() + at, kIndexRecordBytes, entry.begin());
    if (GetName(entry.data()) == world) continue;
    UserToc toc = TocOf(tocs, GetInt32(entry.data() + kNameBytes));
    if (toc[0] != 0) toc[0] = CopyBlock(data, newData, toc[0], kSavedGameBytes);
    for (std::size_t area = 1; area < toc.size(); ++area) {
      if (toc[area] != 0) toc[area] = CopyBlock(data, newData, toc[area], kBestTimesBlockBytes);
    }
    std::array<std::uint8_t, kTocRecordBytes> tocBytes{};
    for (std::size_t slot = 0; slot < toc.size(); ++slot) PutInt32(tocBytes.data() + 4 * slot, toc[slot]);
    newToc.Append(tocBytes.data(), tocBytes.size());
    PutInt32(entry.data() + kNameBytes, static_cast<std::int32_t>(kept));
    newIndex.Append(entry.data(), entry.size());
    ++kept;
  }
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

void RenameOrStop(const char* from, const std::string& to, std::string_view what) {
  if (int code = FileRename(from, to)) {
    ShowRenameError(static_cast<std::int16_t>(code), what);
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
  if (stored != CutPassword(password)) {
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
  ForgetLocks(oldData.file);
  FileCloseInBackground(oldData.file);
}

}  // namespace morvane
