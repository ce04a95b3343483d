#pragma once
// How the glyphs of code page 437 reach the terminal. A UTF-8 terminal gets every glyph as
// itself; on the Linux console, whose font may lack some of them, the glyphs it lacks get a
// stand-in that the font has. A terminal in an 8-bit character set gets the glyphs that set has
// (ISO 8859-1 and -15), an ASCII stand-in for the others, and lines through its line-drawing set
// where terminfo gives one (else + - |). The bytes of every glyph are worked out once.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

enum class Charset { Utf8, Latin1, Latin9, Ascii };

// The character set the game writes in under a locale: its name as setlocale gives it and its
// codeset (nl_langinfo(CODESET)). UTF-8 for a UTF-8 codeset and for the C and POSIX locales
// (whose terminals are mostly UTF-8 ones run without a locale), Latin1 and Latin9 for ISO 8859-1
// and -15, Ascii for every other.
Charset CharsetOfLocale(std::string_view localeName, std::string_view codeset);

// The characters from 0x80 on that a terminal in `charset` sends as one byte each (0: none, as
// for the C1 control codes); for the key decoder. All 0 for UTF-8 and Ascii.
std::array<char32_t, 128> EightBitCharacters(Charset charset);

// The Unicode map of a Linux console's font: which character the kernel draws with which glyph of
// the loaded font (several characters may share a glyph).
struct FontMapEntry {
  char32_t character;
  std::uint16_t glyph;
};
using ConsoleFontMap = std::vector<FontMapEntry>;

// Reads the map of the font of the Linux console `fd` (GIO_UNIMAP). False where `fd` is no Linux
// console or the kernel does not give the map.
using ConsoleFontReader = bool (*)(int fd, ConsoleFontMap& map);
bool ReadConsoleFontMap(int fd, ConsoleFontMap& map);
// Puts a reader in place of the kernel's (for tests); returns the one it replaces.
ConsoleFontReader InstallConsoleFontReader(ConsoleFontReader reader);

// What the game draws for each code page 437 byte on a console with the font `map`: the glyph
// itself where the font has it, else the first stand-in of its list that the font has (its ASCII
// stand-in last), else the glyph itself as before. The player, the player with a box, the box and
// every ground mark of the symbols mode keep glyphs of their own, apart from one another and from
// the blank and the walls, even where the font draws two of them alike.
std::array<char32_t, 256> ConsoleGlyphs(const ConsoleFontMap& map);

// The ASCII stand-in of a glyph (the glyph itself for ASCII; + - | for the lines).
char AsciiStandIn(std::uint8_t cp437);

// The terminal's line-drawing set, from terminfo: acsc (pairs of a VT100 graphics character and
// the terminal's own), smacs, rmacs and enacs.
struct LineDrawingSet {
  std::string pairs, enter, exit, enable;
};

// The bytes of one glyph; `lineSet`: sent inside the line-drawing set.
struct GlyphBytes {
  std::array<char, 4> bytes{};
  std::uint8_t size = 0;
  bool lineSet = false;
  std::string_view View() const { return {bytes.data(), size}; }
  friend bool operator==(const GlyphBytes&, const GlyphBytes&) = default;
};

class TerminalGlyphs {
 public:
  TerminalGlyphs();  // UTF-8, every glyph as itself
  // UTF-8 with the glyphs of ConsoleGlyphs(map).
  static TerminalGlyphs ForConsoleFont(const ConsoleFontMap& map);
  // An 8-bit set (Latin1, Latin9 or Ascii) with the line-drawing set `lines` (empty: none).
  static TerminalGlyphs EightBit(Charset charset, const LineDrawingSet& lines);

  // A cell one terminal column wide; the two columns of a cell two columns wide.
  const GlyphBytes& Narrow(std::uint8_t cp437) const { return narrow_[cp437]; }
  const GlyphBytes& WideFirst(std::uint8_t cp437) const { return first_[cp437]; }
  const GlyphBytes& WideSecond(std::uint8_t cp437) const { return second_[cp437]; }
  // Text outside the game's screen (the notices): every glyph, lines in ASCII.
  void AppendText(std::string& out, std::string_view cp437) const;
  // The sequences that switch the line-drawing set on and off, and make it usable (sent before
  // it is first used on a cleared terminal); empty where no glyph goes through it.
  const std::string& EnterLines() const { return enterLines_; }
  const std::string& ExitLines() const { return exitLines_; }
  const std::string& EnableLines() const { return enableLines_; }

 private:
  std::array<GlyphBytes, 256> narrow_{}, first_{}, second_{}, text_{};
  std::string enterLines_, exitLines_, enableLines_;
};

}  // namespace morvane
