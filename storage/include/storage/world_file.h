#pragma once
// A world: welt/NAME.wlt (password, then the areas) and welt/NAME.whs (top-ten records).
#include <cstddef>
#include <cstdint>

#include "core/area_grid.h"
#include "core/names.h"
#include "storage/outcome.h"

namespace morvane {

// The password block at byte 0 of a world file (and of a user data file): a length byte and the
// characters, zeros behind them.
constexpr std::size_t kPasswordBlockBytes = 11;
// The most areas a world holds (an area's number is one byte).
constexpr int kWorldAreasMax = 255;

// Every operation that reads or writes the files returns what happened: a failed access is
// ReadFailed, WriteFailed or LockFailed with its error number and the place where it arose, and
// the game does not go on after one (storage/end_on_failure.h).

// Opens (creates) both files; on failure neither is open and the outcome names the file that could
// not be opened (created). A world file created before its highscore file failed stays behind,
// holding its password. A world file that the program may read but not write is opened for
// reading only: the world is installed (WorldIsInstalled). Its highscore file is opened for reading
// and writing as every other.
FileOutcome OpenWorld(const NameString& name);
FileOutcome CreateWorld(const NameString& name, const PasswordString& password);
// Closes both files, the second even when the first fails (that failure is the outcome).
FileOutcome CloseWorld();
bool WorldIsOpen();
// Whether the open world is one that the administrator installed for everybody to play: its world
// file is not the program's to write (in the shared game directory it is root's, mode 0640). It is
// played and its top-ten lists are written as any world's, but it is not renamed, given another
// password or edited; that is left to root.
bool WorldIsInstalled();

// Whether the password is the world's.
FileResult<bool> CheckWorldPassword(const PasswordString& password);
// Done, or InvalidPassword or WorldInstalled with nothing changed.
FileOutcome ChangeWorldPassword(const PasswordString& oldPassword, const PasswordString& newPassword);

FileResult<AreaGrid> ReadArea(std::uint8_t n);
// Neither of the two writes is for an installed world: its file is open for reading only, and the
// write fails (6).
// Writes area n in place (n up to AreaCount() + 1).
FileOutcome WriteArea(std::uint8_t n, const AreaGrid& grid);
// Adds a new area behind the last whole area of the world as it is now, counted under the world's
// exclusive lock: another instance or the importer may have added areas since the caller last
// counted them, and none of them is written over. The value is the number the area got.
// TooManyAreas, with nothing written, when the world holds 255 areas already.
FileResult<std::uint8_t> AppendArea(const AreaGrid& grid);
FileResult<std::uint8_t> AreaCount();

}  // namespace morvane
