#pragma once
// A registered user: user/NAME.usr (password, saved games, best-time blocks), user/NAME.utc
// (a table of offsets per world) and user/NAME.uin (world name -> table, sorted by name).
#include <array>
#include <cstdint>

#include "core/area_grid.h"
#include "core/centiseconds.h"
#include "core/names.h"
#include "storage/outcome.h"

namespace morvane {

struct SavedState {
  AreaGrid grid;
  std::uint8_t areaNumber = 0;  // 0: no saved game
  Centiseconds time = 0;
  friend bool operator==(const SavedState&, const SavedState&) = default;
};

using UserToc = std::array<std::int32_t, 256>;  // slot 0 saved game, slot n best times of area n

// Every operation that reads or writes the files returns what happened, as those of the world file
// do (storage/world_file.h).

// Opens (creates) the three files; on failure none is open and the outcome names the user's files
// (InvalidPassword: the data file's password is another one). Files created before one that
// failed stay behind, the data file holding its password.
FileOutcome OpenUserFiles(const NameString& name, bool create, const PasswordString& password);
// Closes the three files, each even when one before it fails (the first failure is the outcome).
FileOutcome CloseUserFiles();
bool UserFilesOpen();
const NameString& CurrentUserFileName();

// Done, or InvalidPassword with nothing changed.
FileOutcome ChangeUserPassword(const PasswordString& oldPassword, const PasswordString& newPassword);

FileResult<std::int32_t> FindWorldEntry(const NameString& world);  // TOC record number, or -1
// Appends an empty TOC record (`toc`, all slots 0) with its index entry; the value is its number.
FileResult<std::int32_t> AddWorldEntry(const NameString& world, UserToc& toc);
FileResult<UserToc> ReadUserToc(std::int32_t record);
FileOutcome WriteUserToc(std::int32_t record, const UserToc& toc);

// Writes the world's record of `slot` (0 saved game, n best times of area n) into the data file:
// over the one the slot names, or appended at the file's end, and only then is the slot set (in
// the world's TOC record, or in a new one with its index entry for a world without an entry).
FileOutcome WriteUserRecord(const NameString& world, std::size_t slot, const void* bytes, std::size_t size);

FileResult<bool> HasSavedGame(const NameString& world);
FileResult<SavedState> ReadSavedGame(const NameString& world);
FileOutcome WriteSavedGame(const NameString& world, const SavedState& state);

}  // namespace morvane
