// Placeholders until the real operations land; each is removed with its implementation.
#include "platform/process.h"
#include "storage/fingerprints.h"
#include "storage/highscores.h"
#include "storage/name_lists.h"
#include "storage/user_files.h"
#include "storage/world_file.h"

namespace morvane {
namespace {
// One handle stands behind the five handle functions below. They return references, so they need
// an object that outlives the call, and what is done through one of them shows through the others.
FileHandle stubHandle;
}
// Opening and creating report failure and WorldIsOpen agrees with them, so a caller that checks
// the result does not go on as if a world were there.
bool OpenWorld(const NameString&) { return false; }
bool CreateWorld(const NameString&, const PasswordString&) { return false; }
void CloseWorld() {}
bool WorldIsOpen() { return false; }
bool CheckWorldPassword(const PasswordString&) { return false; }
void ChangeWorldPassword(const PasswordString&, const PasswordString&) {}
AreaGrid ReadArea(std::uint8_t) { return {}; }
void WriteArea(std::uint8_t, const AreaGrid&) {}
// Areas are numbered from 1, so a count of 0 leaves a loop over them nothing to read.
std::uint8_t AreaCount() { return 0; }
FileHandle& WorldFileHandle() { return stubHandle; }
FileHandle& WorldHighscoreHandle() { return stubHandle; }
Fingerprint GridFingerprint(const AreaGrid&) { return {}; }
Fingerprint AreaFingerprint(std::uint8_t) { return {}; }
Fingerprint WorldPrefixFingerprint(std::uint8_t) { return {}; }
AreaHighscores ReadAreaHighscores(std::uint8_t) { return {}; }
void WriteAreaHighscores(std::uint8_t, const AreaHighscores&) {}
UserBestTimes ReadUserBestTimes(const NameString&, std::uint8_t) { return {}; }
void WriteUserBestTimes(const NameString&, std::uint8_t, const UserBestTimes&) {}
bool OpenUserFiles(const NameString&, bool, const PasswordString&) { return false; }
void CloseUserFiles() {}
bool UserFilesOpen() { return false; }
// The static keeps the returned reference valid after the call; OpenUserFiles above does not set
// it.
const NameString& CurrentUserFileName() { static NameString n; return n; }
void ChangeUserPassword(const PasswordString&, const PasswordString&) {}
// Record numbers start at 0, so "no entry" has to be negative; 0 would name the first record.
std::int32_t FindWorldEntry(const NameString&) { return -1; }
std::int32_t AddWorldEntry(const NameString&, UserToc&) { return -1; }
UserToc ReadUserToc(std::int32_t) { return {}; }
void WriteUserToc(std::int32_t, const UserToc&) {}
bool HasSavedGame(const NameString&) { return false; }
SavedState ReadSavedGame(const NameString&) { return {}; }
void WriteSavedGame(const NameString&, const SavedState&) {}
FileHandle& UserDataHandle() { return stubHandle; }
FileHandle& UserTocHandle() { return stubHandle; }
FileHandle& UserIndexHandle() { return stubHandle; }
// The list stays as the caller passed it, entries included.
void ListWorlds(NameList&) {}
void ListUsers(NameList&) {}
void ListUserWorlds(NameList&) {}
}  // namespace morvane
