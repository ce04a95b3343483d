#include "platform/keymap.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>

#include "core/cp437.h"
#include "platform/console.h"

namespace morvane {
namespace {

std::string Extended(std::uint8_t scan) { return std::string{'\0', static_cast<char>(scan)}; }

std::string FunctionKeyCodes(std::uint32_t value) {
  const int code = static_cast<int>(value);
  if (code >= KEY_F(1) && code <= KEY_F(10)) return Extended(static_cast<std::uint8_t>(key::F1 + (code - KEY_F(1))));
  switch (code) {
    case KEY_UP: return Extended(key::Up);
    case KEY_DOWN: return Extended(key::Down);
    case KEY_LEFT: return Extended(key::Left);
    case KEY_RIGHT: return Extended(key::Right);
    case KEY_HOME:
    case KEY_A1:  // keypad corners, as some terminals report them
    case KEY_FIND: return Extended(key::Home);
    case KEY_END:
    case KEY_C1:
    case KEY_SELECT: return Extended(key::End);
    case KEY_PPAGE:
    case KEY_A3: return Extended(key::PgUp);
    case KEY_NPAGE:
    case KEY_C3: return Extended(key::PgDn);
    case KEY_IC: return Extended(key::Ins);
    case KEY_DC: return Extended(key::Del);
    case KEY_ENTER: return std::string(1, static_cast<char>(key::Enter));
    case KEY_BACKSPACE: return std::string(1, static_cast<char>(key::Backspace));
    default: return {};
  }
}

}  // namespace

std::string AltKeyCodes(std::uint32_t value) {
  // Scan codes of the letters by keyboard row (Q to P, A to L, Z to M), as the PC gives them with Alt.
  static constexpr std::uint8_t kLetterScans[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                                    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
  if (value >= 'a' && value <= 'z') return Extended(kLetterScans[value - 'a']);
  if (value >= 'A' && value <= 'Z') return Extended(kLetterScans[value - 'A']);
  if (value >= '1' && value <= '9') return Extended(static_cast<std::uint8_t>(120 + (value - '1')));
  if (value == '0') return Extended(129);
  if (value == '-') return Extended(130);
  if (value == '=') return Extended(131);
  return {};
}

std::string TerminalKeyCodes(bool functionKey, std::uint32_t value) {
  if (functionKey) return FunctionKeyCodes(value);
  if (value == '\n' || value == '\r') return std::string(1, static_cast<char>(key::Enter));
  if (value == 127) return std::string(1, static_cast<char>(key::Backspace));
  // 0 would read as the start of an extended key.
  if (value == 0) return {};
  if (value < 127) return std::string(1, static_cast<char>(value));
  // Above ASCII only the letters and signs that code page 437 has from 0x80 on: the glyphs it
  // shows below 0x20 (smileys, arrows) are control codes when typed.
  const int byte = UnicodeToCp437(static_cast<char32_t>(value));
  if (byte < 0x80) return {};
  return std::string(1, static_cast<char>(byte));
}

}  // namespace morvane
