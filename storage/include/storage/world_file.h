#pragma once
// A world: welt/NAME.wlt (password, then the areas) and welt/NAME.whs (top-ten records).
#include <cstdint>

#include "core/area_grid.h"
#include "core/names.h"
#include "platform/files.h"

namespace morvane {

bool OpenWorld(const NameString& name);
bool CreateWorld(const NameString& name, const PasswordString& password);
void CloseWorld();
bool WorldIsOpen();

bool CheckWorldPassword(const PasswordString& password);
void ChangeWorldPassword(const PasswordString& oldPassword, const PasswordString& newPassword);

AreaGrid ReadArea(std::uint8_t n);
void WriteArea(std::uint8_t n, const AreaGrid& grid);
std::uint8_t AreaCount();

// The open pair, for the operations of this library that read and write the highscore file.
FileHandle& WorldFileHandle();
FileHandle& WorldHighscoreHandle();

}  // namespace morvane
