#include "platform/terminal_charset.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <set>
#include <unordered_map>

#include "core/cp437.h"
#include "platform/terminal.h"

namespace morvane {
namespace {

// The ASCII stand-in of every code page 437 byte from 0x00 to 0x1F and from 0x7F on; the ground
// marks of the symbols mode (░ ≈ ∙ ▄ √ ■) and the player (☺ ☻) get signs of their own.
constexpr std::string_view kLowStandIns = " @&****o#o#oodd*><|!PS_|^v><L-^v";
constexpr std::string_view kHighStandIns =
    "^"                  // 7F ⌂
    "CueaaaaceeeiiiAA"   // 80 Ç ü é â ä à å ç ê ë è ï î ì Ä Å
    "EaAooouuyOUcLYPf"   // 90 É æ Æ ô ö ò û ù ÿ Ö Ü ¢ £ ¥ ₧ ƒ
    "aiounNao?--//!<>"   // A0 á í ó ú ñ Ñ ª º ¿ ⌐ ¬ ½ ¼ ¡ « »
    ":%#|++++++|+++++"   // B0 ░ ▒ ▓ │ ┤ ╡ ╢ ╖ ╕ ╣ ║ ╗ ╝ ╜ ╛ ┐
    "++++-++++++++-++"   // C0 └ ┴ ┬ ├ ─ ┼ ╞ ╟ ╚ ╔ ╩ ╦ ╠ ═ ╬ ╧
    "+++++++++++#_##\""  // D0 ╨ ╤ ╥ ╙ ╘ ╒ ╓ ╫ ╪ ┘ ┌ █ ▄ ▌ ▐ ▀
    "asGpSsutFOOd8fen"   // E0 α ß Γ π Σ σ µ τ Φ Θ Ω δ ∞ φ ε ∩
    "=+><()/~o..vn2# ";  // F0 ≡ ± ≥ ≤ ⌠ ⌡ ÷ ≈ ° ∙ · √ ⁿ ² ■ (no-break space)
static_assert(kLowStandIns.size() == 0x20 && kHighStandIns.size() == 0x81);

// The lines of code page 437 (B3 to DA) as the VT100 graphics characters of the line-drawing set:
// the single line of the same shape, and the double one for the glyphs whose strokes are all
// double (with the letters ncurses uses for double lines; 0: none).
struct LineGlyph {
  char single, dual;
};
// clang-format off
constexpr std::array<LineGlyph, 0xDA - 0xB3 + 1> kLines = {{
    {'x', 0},   {'u', 0},   {'u', 0},   {'u', 0},   {'k', 0},   {'k', 0},   {'u', 'G'}, {'x', 'Y'},  // B3 │ ┤ ╡ ╢ ╖ ╕ ╣ ║
    {'k', 'B'}, {'j', 'A'}, {'j', 0},   {'j', 0},   {'k', 0},                                        // BB ╗ ╝ ╜ ╛ ┐
    {'m', 0},   {'v', 0},   {'w', 0},   {'t', 0},   {'q', 0},   {'n', 0},   {'t', 0},   {'t', 0},    // C0 └ ┴ ┬ ├ ─ ┼ ╞ ╟
    {'m', 'D'}, {'l', 'C'}, {'v', 'H'}, {'w', 'I'}, {'t', 'F'}, {'q', 'R'}, {'n', 'E'}, {'v', 0},    // C8 ╚ ╔ ╩ ╦ ╠ ═ ╬ ╧
    {'v', 0},   {'w', 0},   {'w', 0},   {'m', 0},   {'m', 0},   {'l', 0},   {'l', 0},   {'n', 0},    // D0 ╨ ╤ ╥ ╙ ╘ ╒ ╓ ╫
    {'n', 0},   {'j', 0},   {'l', 0},                                                                // D8 ╪ ┘ ┌
}};
// clang-format on
bool IsLine(std::uint8_t b) { return b >= 0xB3 && b <= 0xDA; }

// Stand-ins for a console font that lacks a glyph, tried before the ASCII one.
std::u32string_view FontStandIns(std::uint8_t b) {
  switch (b) {
    case 0x01: return U"Ö";  // ☺: a face
    case 0x02: return U"●";  // ☻: the filled one
    case 0x07: return U"·∙";
    case 0x1E: return U"↑";
    case 0x1F: return U"↓";
    case 0xB0: return U"▒";
    case 0xB1: return U"▓░";
    case 0xB2: return U"▒█";
    case 0xDD:
    case 0xDE: return U"█";
    case 0xF9: return U"·•";  // ∙
    case 0xFA: return U"∙•";
    case 0xFB: return U"✓☑";  // √
    case 0xFE: return U"▮█";
    default: return U"";
  }
}

// What must look different in play: the box, the ground marks of the symbols mode and the
// player, in the order in which they claim a glyph of the font; and the backdrop they must differ
// from, the blank and the walls (which may share glyphs among themselves).
constexpr std::array<std::uint8_t, 8> kMarks = {0xFE, 0xB0, 0xF7, 0xF9, 0xDC, 0xFB, 0x01, 0x02};
constexpr std::array<std::uint8_t, 13> kBackdrop = {' ',  0xB9, 0xBA, 0xBB, 0xBC, 0xC8, 0xC9,
                                                    0xCA, 0xCB, 0xCC, 0xCD, 0xCE, 'O'};

// The byte whose glyph stands in the first or second terminal column of a wide cell.
std::uint8_t FirstColumnByte(std::uint8_t b) {
  const char32_t glyph = FirstColumnGlyph(b);
  return glyph == Cp437ToUnicode(b) ? b : static_cast<std::uint8_t>(UnicodeToCp437(glyph));
}
std::uint8_t SecondColumnByte(std::uint8_t b) {
  const char32_t glyph = SecondColumnGlyph(b);
  return glyph == Cp437ToUnicode(b) ? b : static_cast<std::uint8_t>(UnicodeToCp437(glyph));
}

GlyphBytes Utf8Bytes(char32_t ch) {
  std::string s;
  AppendUtf8(s, ch);
  GlyphBytes g;
  g.size = static_cast<std::uint8_t>(s.size());
  std::copy(s.begin(), s.end(), g.bytes.begin());
  return g;
}

GlyphBytes ByteOf(char c, bool lineSet = false) {
  GlyphBytes g;
  g.bytes[0] = c;
  g.size = 1;
  g.lineSet = lineSet;
  return g;
}

// The byte of `ch` in ISO 8859-1 or -15, or -1 where the set lacks it.
int EightBitByte(Charset charset, char32_t ch) {
  if (charset == Charset::Latin9) {
    const std::array<char32_t, 128> upper = EightBitCharacters(charset);
    for (std::size_t i = 0x20; i < upper.size(); ++i) {
      if (upper[i] == ch) return static_cast<int>(0x80 + i);
    }
    return -1;
  }
  if (charset == Charset::Latin1 && ch >= 0xA0 && ch <= 0xFF) return static_cast<int>(ch);
  return -1;
}

std::string Normalised(std::string_view codeset) {
  std::string out;
  for (char c : codeset) {
    if (std::isalnum(static_cast<unsigned char>(c)))
      out.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
  }
  return out;
}

}  // namespace

Charset CharsetOfLocale(std::string_view localeName, std::string_view codeset) {
  const std::string set = Normalised(codeset);
  if (set == "UTF8" || localeName.empty() || localeName == "C" || localeName == "POSIX") return Charset::Utf8;
  if (set == "ISO88591") return Charset::Latin1;
  if (set == "ISO885915") return Charset::Latin9;
  return Charset::Ascii;
}

std::array<char32_t, 128> EightBitCharacters(Charset charset) {
  std::array<char32_t, 128> upper{};
  if (charset != Charset::Latin1 && charset != Charset::Latin9) return upper;
  for (std::size_t i = 0x20; i < upper.size(); ++i) upper[i] = static_cast<char32_t>(0x80 + i);
  if (charset == Charset::Latin9) {
    upper[0x24] = U'€';
    upper[0x26] = U'Š';
    upper[0x28] = U'š';
    upper[0x34] = U'Ž';
    upper[0x38] = U'ž';
    upper[0x3C] = U'Œ';
    upper[0x3D] = U'œ';
    upper[0x3E] = U'Ÿ';
  }
  return upper;
}

char AsciiStandIn(std::uint8_t b) {
  if (b < 0x20) return kLowStandIns[b];
  if (b < 0x7F) return static_cast<char>(b);
  return kHighStandIns[b - 0x7F];
}

std::array<char32_t, 256> ConsoleGlyphs(const ConsoleFontMap& map) {
  std::unordered_map<char32_t, std::uint16_t> glyphOf;
  for (const FontMapEntry& entry : map) glyphOf.emplace(entry.character, entry.glyph);
  const auto has = [&](char32_t ch) { return glyphOf.count(ch) != 0; };
  // The stand-ins of a glyph in the order they are tried, its ASCII one last.
  const auto standIns = [](std::uint8_t b) {
    std::u32string list(FontStandIns(b));
    list.push_back(static_cast<unsigned char>(AsciiStandIn(b)));
    return list;
  };

  std::array<char32_t, 256> glyphs{};
  for (int i = 0; i < 256; ++i) {
    const auto b = static_cast<std::uint8_t>(i);
    glyphs[b] = Cp437ToUnicode(b);
    if (has(glyphs[b])) continue;
    for (char32_t standIn : standIns(b)) {
      if (has(standIn)) {
        glyphs[b] = standIn;
        break;
      }
    }
  }
  // The marks take the font's glyphs one by one, none that the backdrop or another mark has:
  // first those the font has as themselves, then the others their first stand-in still free.
  std::set<std::uint16_t> taken;
  for (std::uint8_t b : kBackdrop) {
    if (has(glyphs[b])) taken.insert(glyphOf.at(glyphs[b]));
  }
  std::array<bool, kMarks.size()> settled{};
  for (std::size_t i = 0; i < kMarks.size(); ++i) {
    const char32_t own = Cp437ToUnicode(kMarks[i]);
    settled[i] = has(own) && taken.insert(glyphOf.at(own)).second;
    if (settled[i]) glyphs[kMarks[i]] = own;
  }
  for (std::size_t i = 0; i < kMarks.size(); ++i) {
    if (settled[i]) continue;
    for (char32_t standIn : standIns(kMarks[i])) {
      if (has(standIn) && taken.insert(glyphOf.at(standIn)).second) {
        glyphs[kMarks[i]] = standIn;
        break;
      }
    }
  }
  return glyphs;
}

TerminalGlyphs::TerminalGlyphs() {
  for (int i = 0; i < 256; ++i) {
    const auto b = static_cast<std::uint8_t>(i);
    narrow_[b] = Utf8Bytes(Cp437ToUnicode(b));
    first_[b] = Utf8Bytes(FirstColumnGlyph(b));
    second_[b] = Utf8Bytes(SecondColumnGlyph(b));
  }
  text_ = narrow_;
}

TerminalGlyphs TerminalGlyphs::ForConsoleFont(const ConsoleFontMap& map) {
  const std::array<char32_t, 256> glyphs = ConsoleGlyphs(map);
  TerminalGlyphs t;
  for (int i = 0; i < 256; ++i) {
    const auto b = static_cast<std::uint8_t>(i);
    t.narrow_[b] = Utf8Bytes(glyphs[b]);
    t.first_[b] = Utf8Bytes(glyphs[FirstColumnByte(b)]);
    t.second_[b] = Utf8Bytes(glyphs[SecondColumnByte(b)]);
  }
  t.text_ = t.narrow_;
  return t;
}

TerminalGlyphs TerminalGlyphs::EightBit(Charset charset, const LineDrawingSet& lines) {
  // The terminal's character for each VT100 graphics character it has.
  std::unordered_map<char, char> graphics;
  if (!lines.enter.empty() && !lines.exit.empty()) {
    for (std::size_t i = 0; i + 1 < lines.pairs.size(); i += 2) graphics.emplace(lines.pairs[i], lines.pairs[i + 1]);
  }
  TerminalGlyphs t;
  bool linesUsed = false;
  for (int i = 0; i < 256; ++i) {
    const auto b = static_cast<std::uint8_t>(i);
    const int inSet = b >= 0x20 && b < 0x7F ? b : EightBitByte(charset, Cp437ToUnicode(b));
    t.text_[b] = ByteOf(inSet >= 0 ? static_cast<char>(inSet) : AsciiStandIn(b));
    t.narrow_[b] = t.text_[b];
    if (IsLine(b)) {
      const LineGlyph& line = kLines[b - 0xB3];
      for (char wanted : {line.dual, line.single}) {
        if (const auto found = graphics.find(wanted); wanted != 0 && found != graphics.end()) {
          t.narrow_[b] = ByteOf(found->second, true);
          linesUsed = true;
          break;
        }
      }
    }
  }
  for (int i = 0; i < 256; ++i) {
    const auto b = static_cast<std::uint8_t>(i);
    t.first_[b] = t.narrow_[FirstColumnByte(b)];
    t.second_[b] = t.narrow_[SecondColumnByte(b)];
  }
  if (linesUsed) {
    t.enterLines_ = lines.enter;
    t.exitLines_ = lines.exit;
    t.enableLines_ = lines.enable;
  }
  return t;
}

void TerminalGlyphs::AppendText(std::string& out, std::string_view cp437) const {
  for (char b : cp437) out += text_[static_cast<unsigned char>(b)].View();
}

}  // namespace morvane
