#pragma once
// Keys as a terminal reports them, to the game's key codes: the codes a PC keyboard gives. An
// ordinary key is one code; an extended key is 0 and its scan code; a key the PC has no code for
// gives nothing.
#include <cstdint>
#include <string>

namespace morvane {

// The keys a terminal sends as a sequence. F1 to F12 follow each other.
enum class TerminalKey : std::uint8_t {
  Up,
  Down,
  Left,
  Right,
  Home,
  End,
  PgUp,
  PgDn,
  Ins,
  Del,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  BackTab,      // Shift-Tab
  KeypadEnter,  // the keypad's Enter in application mode
};

// Modifier keys held with a key, as bits (xterm's modifier parameter is 1 + these).
namespace modifier {
constexpr int Shift = 1, Alt = 2, Ctrl = 4;
}

// The PC's codes for `key` with `modifiers`. As on the PC, Alt counts before Ctrl, and Ctrl
// before Shift; Shift leaves the cursor and editing keys as they are. Combinations the PC has no
// code for give nothing.
std::string PcKeyCodes(TerminalKey key, int modifiers);

// A typed character (Unicode): Enter 13 for CR and LF, Backspace 8 for DEL and BS, other
// control codes as they are, the letters and signs of code page 437 by their byte there;
// nothing for characters that code page 437 lacks or shows only as a glyph (smileys, arrows).
std::string CharacterKeyCodes(char32_t ch);

// A character typed with Alt (a terminal sends Esc and then the character): the PC's Alt codes,
// 0 and the scan code, for the letters, the digits and the signs on the keys of the letter
// rows, and for Backspace, Enter and Tab; nothing for any other character. Alt+1 and Alt+2 give
// F1 and F2, for terminals that keep those keys for themselves.
std::string AltKeyCodes(char32_t ch);

}  // namespace morvane
