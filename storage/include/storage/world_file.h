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

// Opens (creates) both files; on failure neither is open and the outcome names the file that could
// not be opened (created). A world file created before its highscore file failed stays behind,
// holding its password.
FileOutcome OpenWorld(const NameString& name);
FileOutcome CreateWorld(const NameString& name, const PasswordString& password);
void CloseWorld();
bool WorldIsOpen();

bool CheckWorldPassword(const PasswordString& password);
// Done, or InvalidPassword with nothing changed.
FileOutcome ChangeWorldPassword(const PasswordString& oldPassword, const PasswordString& newPassword);

AreaGrid ReadArea(std::uint8_t n);
// Writes area n in place (n up to AreaCount() + 1).
void WriteArea(std::uint8_t n, const AreaGrid& grid);
// Adds a new area behind the last whole area of the world as it is now, counted under the world's
// exclusive lock: another instance or the importer may have added areas since the caller last
// counted them, and none of them is written over. `n` becomes the number the area got.
// TooManyAreas, with nothing written, when the world holds 255 areas already.
FileOutcome AppendArea(const AreaGrid& grid, std::uint8_t& n);
std::uint8_t AreaCount();

}  // namespace morvane
