#pragma once
// Which characters a name and a password may hold, as typed in the game's fields and as the tools
// take them from the command line.
#include <cstdint>
#include <string_view>

namespace morvane {

// Name characters: digits, capitals, '_' and '~'.
constexpr bool IsNameCharacter(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || c == '_' || c == '~';
}

// Key codes a name field takes; a small letter comes back as its capital. False for the rest.
bool NameCharacters(std::uint8_t code, std::uint8_t& stored);

// A password holds any code but 0 (the first code of an extended key), Backspace, Enter and Esc.
constexpr bool IsPasswordCharacter(std::uint8_t code) { return code != 0 && code != 8 && code != 13 && code != 27; }

// A world name as the game accepts it: 1 to 8 name characters.
bool IsWorldName(std::string_view name);

}  // namespace morvane
