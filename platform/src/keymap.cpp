#include "platform/keymap.h"

#include "core/cp437.h"
#include "platform/console.h"

namespace morvane {
namespace {

std::string Extended(std::uint8_t scan) { return std::string{'\0', static_cast<char>(scan)}; }

// Scan codes of the cursor and editing keys: alone, with Ctrl, with Alt.
struct EditScans {
  std::uint8_t plain, ctrl, alt;
};
constexpr EditScans kEditScans[] = {
    {key::Up, 141, 152},  {key::Down, 145, 160}, {key::Left, 115, 155}, {key::Right, 116, 157}, {key::Home, 119, 151},
    {key::End, 117, 159}, {key::PgUp, 132, 153}, {key::PgDn, 118, 161}, {key::Ins, 146, 162},   {key::Del, 147, 163},
};

}  // namespace

std::string PcKeyCodes(TerminalKey key, int modifiers) {
  const bool alt = (modifiers & modifier::Alt) != 0, ctrl = (modifiers & modifier::Ctrl) != 0;
  const bool shift = (modifiers & modifier::Shift) != 0;
  if (key == TerminalKey::BackTab) return alt || ctrl ? std::string() : Extended(15);
  if (key == TerminalKey::KeypadEnter)
    return alt ? Extended(166) : std::string(1, static_cast<char>(ctrl ? 10 : key::Enter));
  const int k = static_cast<int>(key);
  if (key >= TerminalKey::F1) {
    const int n = k - static_cast<int>(TerminalKey::F1);  // 0 for F1
    if (n < 10) return Extended(static_cast<std::uint8_t>((alt ? 104 : ctrl ? 94 : shift ? 84 : key::F1) + n));
    return Extended(static_cast<std::uint8_t>((alt ? 139 : ctrl ? 137 : shift ? 135 : 133) + (n - 10)));
  }
  const EditScans& scans = kEditScans[k];
  return Extended(alt ? scans.alt : ctrl ? scans.ctrl : scans.plain);
}

std::string CharacterKeyCodes(char32_t ch) {
  if (ch == '\n' || ch == '\r') return std::string(1, static_cast<char>(key::Enter));
  if (ch == 127) return std::string(1, static_cast<char>(key::Backspace));
  // 0 would read as the start of an extended key.
  if (ch == 0) return {};
  if (ch < 127) return std::string(1, static_cast<char>(ch));
  // Above ASCII only the letters and signs that code page 437 has from 0x80 on: the glyphs it
  // shows below 0x20 (smileys, arrows) are control codes when typed.
  const int byte = UnicodeToCp437(ch);
  if (byte < 0x80) return {};
  return std::string(1, static_cast<char>(byte));
}

std::string AltKeyCodes(char32_t ch) {
  // Scan codes of the letters by keyboard row (Q to P, A to L, Z to M), as the PC gives them with Alt.
  static constexpr std::uint8_t kLetterScans[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                                    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
  if (ch >= 'a' && ch <= 'z') return Extended(kLetterScans[ch - 'a']);
  if (ch >= 'A' && ch <= 'Z') return Extended(kLetterScans[ch - 'A']);
  if (ch == '1') return Extended(key::F1);
  if (ch == '2') return Extended(key::F2);
  if (ch >= '3' && ch <= '9') return Extended(static_cast<std::uint8_t>(122 + (ch - '3')));
  switch (ch) {
    case '0': return Extended(129);
    case '-': return Extended(130);
    case '=': return Extended(131);
    case '[': return Extended(26);
    case ']': return Extended(27);
    case ';': return Extended(39);
    case '\'': return Extended(40);
    case '`': return Extended(41);
    case '\\': return Extended(43);
    case ',': return Extended(51);
    case '.': return Extended(52);
    case '/': return Extended(53);
    case 8:
    case 127: return Extended(14);  // Backspace
    case '\r': return Extended(28);
    case '\t': return Extended(165);
    default: return {};
  }
}

}  // namespace morvane
