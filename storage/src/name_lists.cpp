#include "storage/name_lists.h"

#include <array>

#include "file_lock.h"
#include "open_files.h"
#include "record_io.h"
#include "storage/game_paths.h"
#include "storage/user_files.h"

namespace morvane {
namespace {

// A name that can be shown and opened again: 1 to 8 bytes, none a control character. Names the
// name filter would not let a player type are listed all the same (a directory copied from an
// old disk spells "MÜLLER" in code page 437), as the delete screen lists what the files hold.
bool IsListableName(const std::string& name) {
  if (name.empty() || name.size() > kNameMax) return false;
  for (unsigned char c : name) {
    if (c < 32 || c == 127) return false;
  }
  return true;
}

void ListFolder(NameList& list, const char* folder, const char* extension, bool skipGuest) {
  NewNameList(list);
  for (const std::string& name : ListDirectory(folder, extension)) {
    if (IsListableName(name) && !(skipGuest && IsGuest(name))) AppendName(list, name);
  }
}

}  // namespace

void ListWorlds(NameList& list) { ListFolder(list, kWorldDirectory, kWorldExtensions[0], false); }

// A file named like the guest could be logged in to, but would then be taken for the guest,
// whose files are never closed; no typed name can make one, so it is not offered.
void ListUsers(NameList& list) { ListFolder(list, kUserDirectory, kUserExtensions[0], true); }

FileOutcome ListUserWorlds(NameList& list) {
  NewNameList(list);
  FileLockScope lock = LockUserFiles(LockKind::Shared);
  if (!lock.outcome) return lock.outcome;
  FileHandle& index = UserIndexHandle();
  const FileResult<std::int64_t> records = record_io::Size(index);
  if (!records.outcome) return records.outcome;
  std::array<std::uint8_t, record_io::kIndexRecordBytes> record;
  for (std::int64_t at = 0; at < records.value; ++at) {
    if (FileOutcome read = record_io::Read(index, at, record.data(), 1); !read) return read;
    AppendName(list, record_io::GetName(record.data()));
  }
  return {};
}

}  // namespace morvane
