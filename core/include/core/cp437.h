#pragma once
// Code page 437: what the screen model, the files and all text lengths count in.
// Source literals are UTF-8; Cp437() (or the _cp suffix) turns them into code page 437 bytes.
#include <cstdint>
#include <string>
#include <string_view>

namespace morvane {

// UTF-8 to code page 437. Characters that code page 437 lacks become '?'.
std::string Cp437(std::string_view utf8);

// The Unicode glyph of a code page 437 byte (0x01 is U+263A, 0x18 U+2191, 0xE4 U+03A3 ...).
char32_t Cp437ToUnicode(std::uint8_t byte);

// The code page 437 byte of a Unicode character, or -1 when it has none.
int UnicodeToCp437(char32_t ch);

// A Unicode character appended to `out` in UTF-8.
void AppendUtf8(std::string& out, char32_t ch);

// Code page 437 bytes to UTF-8 (every byte as its glyph; 0x00 as a blank).
std::string Cp437ToUtf8(std::string_view bytes);

inline std::string operator""_cp(const char* text, std::size_t size) { return Cp437(std::string_view(text, size)); }

}  // namespace morvane
