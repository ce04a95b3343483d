#pragma once
// Terminal input to the game's key codes.
#include <cstdint>
#include <string>

namespace morvane {

// One result of the terminal's wide-character read (ncurses get_wch): `functionKey` when it
// delivered a key code (KEY_UP, KEY_F(1), ...), otherwise `value` is a Unicode character.
// Returns the game's codes for it: one code for an ordinary key (Enter 13, Backspace 8, Tab 9,
// Esc 27, a letter that code page 437 has as its byte), 0 and the scan code for an extended key,
// nothing for input the game has no code for.
std::string TerminalKeyCodes(bool functionKey, std::uint32_t value);

// A character that came right behind an Esc (the way terminals send a key pressed with Alt): the
// PC's codes for that Alt combination, 0 and its scan code, for the letters, the digits, '-' and
// '='; nothing for any other character, which then counts as an Esc of its own and itself.
std::string AltKeyCodes(std::uint32_t value);

}  // namespace morvane
