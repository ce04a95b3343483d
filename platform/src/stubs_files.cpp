// Placeholders until the file layer lands.
#include "platform/files.h"

namespace morvane {
// Calls that take a name fail with 2, those that need an open file with 6.
int FileOpen(FileHandle&, const std::string&, std::uint32_t) { return 2; }
int FileCreate(FileHandle&, const std::string&, std::uint32_t) { return 2; }
int FileSeek(FileHandle&, std::int64_t) { return 6; }
int FileRead(FileHandle&, void*, std::size_t) { return 6; }
int FileWrite(FileHandle&, const void*, std::size_t) { return 6; }
// The size is left unset, so the result must be checked first.
int FileSize(FileHandle&, std::int64_t&) { return 6; }
int FileClose(FileHandle&) { return 6; }
int FileDelete(const std::string&) { return 2; }
int FileRename(const std::string&, const std::string&) { return 2; }
int FileSync(FileHandle&) { return 6; }
// Looks the same as a directory without matches.
std::vector<std::string> ListDirectory(const std::string&, const std::string&) { return {}; }
int ErrorNumberFromErrno(int) { return 1; }
}  // namespace morvane
