#pragma once
// The bytes a terminal sends for typed keys, turned into the game's key codes (platform/keymap.h).
//
// One table of key sequences is matched, longest first: the terminal's own (from its terminfo
// entry) and a built-in one of the forms that xterm, VT220 / PuTTY, the Linux console, rxvt and
// the others send, so that a wrong or incomplete TERM still works. Esc followed by a known
// sequence is that key with Alt, Esc followed by a character that character with Alt. A sequence
// in neither is read whole by the ECMA-48 rule (Esc '[', parameter bytes 0x30-0x3F, intermediate
// bytes 0x20-0x2F, a final byte 0x40-0x7E; Esc 'O' and one byte) and dropped. A sequence that
// stops short is dropped once the escape delay has passed without more bytes; only then is a
// lone Esc the Esc key. Other bytes are UTF-8 characters, or on a terminal in an 8-bit character
// set one character each.
//
// Mouse reports are dropped whole, in the SGR form (Esc [ < ... M or m, a sequence like the
// others) and in the older one (Esc [ M and three bytes of any value). A bracketed paste (Esc [
// 200 ~ to Esc [ 201 ~) gives its characters as pasted ones (key::Pasted), without its control
// bytes: line breaks, Tab, Esc and the rest are no text.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keymap.h"

namespace morvane {

// Long enough for a sequence that a slow network splits.
constexpr int kEscapeDelayMs = 100;

struct KeySequence {
  std::string bytes;
  TerminalKey key;
  int modifiers = 0;
};

// The terminfo capabilities of the keys the game reads, with their keys.
struct KeyCapability {
  const char* name;
  TerminalKey key;
};
const std::vector<KeyCapability>& KeyCapabilities();

// The sequences of those keys in the terminfo entry of terminal type `type` (nullptr: $TERM).
// False when terminfo has no entry of that type.
bool TerminfoKeySequences(const char* type, std::vector<KeySequence>& keys);

// The character of each byte from 0x80 on in an 8-bit character set (0: none).
using EightBitSet = std::array<char32_t, 128>;

class KeyDecoder {
 public:
  // `terminalKeys`: the terminal's own sequences; they count before the built-in ones.
  // `eightBit`: the terminal's 8-bit character set; none: UTF-8.
  explicit KeyDecoder(const std::vector<KeySequence>& terminalKeys = {},
                      std::optional<EightBitSet> eightBit = std::nullopt);

  // Bytes that came from the terminal at `nowMs` (any clock in milliseconds).
  void Feed(std::string_view bytes, long long nowMs);

  // Takes the next key from the bytes fed so far and appends its codes (none for a key the game
  // has no code for, or a sequence dropped). False when nothing can be taken: no bytes, or the
  // start of a longer sequence that may still come on until the escape delay is over.
  bool Next(long long nowMs, std::string& codes);

  // Bytes are held that wait for the rest of their sequence: at most this many milliseconds more.
  bool Holding() const { return !pending_.empty(); }
  int DelayLeftMs(long long nowMs) const;

 private:
  struct Entry {
    std::string codes;
  };
  // The length of the longest table entry that `pending_` starts with (0: none), and whether
  // `pending_` is the start of a longer entry.
  std::size_t Match(const Entry*& entry, bool& longer) const;
  // Drops `length` bytes and appends `keyCodes`; true.
  bool Take(std::size_t length, const std::string& keyCodes, std::string& codes);
  // Bytes that may still become a longer key: held until the delay is over, then dropped.
  bool Incomplete(bool delayOver);
  // Next, for a character at the start of `pending_` (not an Esc).
  bool TakeCharacter(bool delayOver, std::string& codes);
  // Next, inside a bracketed paste.
  bool TakePasted(bool delayOver, std::string& codes);

  std::map<std::string, Entry, std::less<>> table_;
  std::size_t longest_ = 0;
  bool oldMouseReports_ = true;  // Esc [ M starts a mouse report, not a key of the terminal's own
  bool pasting_ = false;
  std::string pending_;
  long long lastByteMs_ = 0;
  std::optional<EightBitSet> eightBit_;
};

}  // namespace morvane
