#include "platform/terminal_charset.h"

#include <gtest/gtest.h>

#include <set>

#include "core/cp437.h"

namespace morvane {
namespace {

std::string Utf8(char32_t ch) {
  std::string s;
  AppendUtf8(s, ch);
  return s;
}

// A font with a glyph of its own for each character of `characters`, and the characters of
// `aliases` drawn with the glyph of the character they are paired with.
ConsoleFontMap Font(std::u32string_view characters, std::u32string_view aliases = U"") {
  ConsoleFontMap map;
  std::uint16_t glyph = 0;
  for (char32_t ch = 0x20; ch < 0x7F; ++ch) map.push_back({ch, glyph++});
  for (char32_t ch : characters) map.push_back({ch, glyph++});
  for (std::size_t i = 0; i + 1 < aliases.size(); i += 2) {
    for (const FontMapEntry& entry : ConsoleFontMap(map)) {
      if (entry.character == aliases[i + 1]) map.push_back({aliases[i], entry.glyph});
    }
  }
  return map;
}

// Box drawing and blocks of the usual Latin console fonts, and what they hold of Latin-1.
constexpr std::u32string_view kLines = U"─│┌┐└┘├┤┬┴┼═║╒╓╔╕╖╗╘╙╚╛╜╝╞╟╠╡╢╣╤╥╦╧╨╩╪╫╬█░▒■";
constexpr std::u32string_view kLatin = U"äöüÄÖÜß·●☑≈↑↓←→";

TEST(CharsetOfLocale, Utf8ForUtf8AndTheCLocaleOtherwiseTheLocalesSet) {
  const struct {
    const char *name, *codeset;
    Charset charset;
  } cases[] = {
      {"de_DE.UTF-8", "UTF-8", Charset::Utf8},        {"C.UTF-8", "UTF-8", Charset::Utf8},
      {"C", "ANSI_X3.4-1968", Charset::Utf8},         {"POSIX", "ANSI_X3.4-1968", Charset::Utf8},
      {"de_DE", "ISO-8859-1", Charset::Latin1},       {"de_DE.iso88591", "ISO-8859-1", Charset::Latin1},
      {"de_DE@euro", "ISO-8859-15", Charset::Latin9}, {"ru_RU.KOI8-R", "KOI8-R", Charset::Ascii},
      {"pl_PL", "ISO-8859-2", Charset::Ascii},        {"en_US", "ANSI_X3.4-1968", Charset::Ascii},
  };
  for (const auto& c : cases) EXPECT_EQ(CharsetOfLocale(c.name, c.codeset), c.charset) << c.name;
}

// Every glyph is one byte that the terminal prints: never a control code (C0, DEL or C1).
TEST(TerminalGlyphs, EightBitSetsWriteWhatTheyHaveAndAsciiStandIns) {
  const struct {
    Charset charset;
    std::string_view utf8;
    std::string expected;
  } cases[] = {
      {Charset::Latin1, "äÄöÖüÜßé½±²·", "\xe4\xc4\xf6\xd6\xfc\xdc\xdf\xe9\xbd\xb1\xb2\xb7"},
      {Charset::Latin9, "äÄöÖüÜßé½±²·", "\xe4\xc4\xf6\xd6\xfc\xdc\xdf\xe9/\xb1\xb2\xb7"},
      {Charset::Ascii, "äÄöÖüÜßé½±²·", "aAoOuUse/+2."},
      // The player, the box and the ground marks, and a text of the game.
      {Charset::Latin1, "☺☻■░≈∙▄√", "@&#:~._v"},
      {Charset::Latin1, "TemporΣr ↑↓→← ▲▼", "TemporSr ^v>< ^v"},
      {Charset::Latin1, "╔═╗║╚╝┌─┐│└┘╬", "+-+|+++-+|+++"},
  };
  for (const auto& c : cases) {
    const TerminalGlyphs glyphs = TerminalGlyphs::EightBit(c.charset, {});
    std::string out;
    for (char b : Cp437(c.utf8)) out += glyphs.Narrow(static_cast<std::uint8_t>(b)).View();
    EXPECT_EQ(out, c.expected) << c.utf8;
  }
  for (Charset charset : {Charset::Latin1, Charset::Latin9, Charset::Ascii}) {
    const TerminalGlyphs glyphs = TerminalGlyphs::EightBit(charset, {});
    for (int b = 0; b < 256; ++b) {
      const GlyphBytes& g = glyphs.Narrow(static_cast<std::uint8_t>(b));
      ASSERT_EQ(g.size, 1) << b;
      const auto byte = static_cast<unsigned char>(g.bytes[0]);
      EXPECT_TRUE(byte >= 0x20 && byte != 0x7F && (byte < 0x80 || byte >= 0xA0)) << b;
      EXPECT_TRUE(charset != Charset::Ascii || byte < 0x80) << b;
    }
  }
}

TEST(TerminalGlyphs, LinesThroughTheLineDrawingSetSingleWhereDoubleOnesAreMissing) {
  const LineDrawingSet vt100{"``aaffggjjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~", "\x0e", "\x0f", "\x1b(B\x1b)0"};
  const LineDrawingSet withDouble{"llqqkkxxCcRrBbYy", "\x0e", "\x0f", ""};
  const struct {
    const LineDrawingSet* lines;
    std::string_view utf8;
    std::string expected;  // the terminal's characters, all inside the set
  } cases[] = {
      {&vt100, "┌─┐│└┘├┤┬┴┼", "lqkxmjtuwvn"},
      {&vt100, "╔═╗║╚╝╠╣╦╩╬", "lqkxmjtuwvn"},
      {&vt100, "╒╓╕╖╘╙╛╜╞╟╡╢╤╥╧╨╪╫", "llkkmmjjttuuwwvvnn"},
      {&withDouble, "╔═╗║┌─┐│", "crbylqkx"},
  };
  for (const auto& c : cases) {
    const TerminalGlyphs glyphs = TerminalGlyphs::EightBit(Charset::Latin1, *c.lines);
    std::string out;
    for (char b : Cp437(c.utf8)) {
      const GlyphBytes& g = glyphs.Narrow(static_cast<std::uint8_t>(b));
      EXPECT_TRUE(g.lineSet) << c.utf8;
      out += g.View();
    }
    EXPECT_EQ(out, c.expected);
    EXPECT_EQ(glyphs.EnterLines(), c.lines->enter);
    EXPECT_EQ(glyphs.EnableLines(), c.lines->enable);
  }
  // A set without the corners: those in ASCII, outside it. At two columns a stroke runs on.
  const TerminalGlyphs glyphs = TerminalGlyphs::EightBit(Charset::Latin1, {"qqxx", "\x0e", "\x0f", ""});
  EXPECT_EQ(glyphs.Narrow(0xC9), (GlyphBytes{{'+'}, 1, false}));
  EXPECT_EQ(glyphs.Narrow(0xCD), (GlyphBytes{{'q'}, 1, true}));
  EXPECT_EQ(glyphs.WideSecond(0xC9), (GlyphBytes{{'q'}, 1, true}));
  EXPECT_EQ(glyphs.WideSecond(0xBA), (GlyphBytes{{' '}, 1, false}));
  // The notices never use the set.
  std::string text;
  glyphs.AppendText(text, Cp437("═ä"));
  EXPECT_EQ(text, "-\xe4");
  // No set at all where the terminal has none.
  EXPECT_EQ(TerminalGlyphs::EightBit(Charset::Ascii, {"", "", "", ""}).EnterLines(), "");
}

// The Linux console: the glyphs its font lacks get stand-ins it has.
TEST(ConsoleGlyphs, StandInsForWhatTheFontLacks) {
  const struct {
    const char* font;
    ConsoleFontMap map;
    std::u32string_view drawn;  // ☺ ☻ ■ ░ ≈ ∙ ▄ √ ä ╔
  } cases[] = {
      // Every glyph of the PC: drawn as today.
      {"all", Font(U"☺☻■░≈∙▄√ä╔"), U"☺☻■░≈∙▄√ä╔"},
      // The usual Latin fonts.
      {"latin", Font(std::u32string(kLines) + std::u32string(kLatin)), U"Ö●■░≈·_☑ä╔"},
      {"latin with √ and ∙", Font(std::u32string(kLines) + std::u32string(kLatin) + U"√∙"), U"Ö●■░≈∙_√ä╔"},
      // Nothing but ASCII: the ASCII stand-ins.
      {"ascii", Font(U""), U"@&#:~._va+"},
  };
  for (const auto& c : cases) {
    const std::array<char32_t, 256> glyphs = ConsoleGlyphs(c.map);
    std::u32string drawn;
    for (std::uint8_t b : {0x01, 0x02, 0xFE, 0xB0, 0xF7, 0xF9, 0xDC, 0xFB, 0x84, 0xC9}) drawn.push_back(glyphs[b]);
    EXPECT_EQ(drawn, c.drawn) << c.font;
  }
}

// Player, player with a box, the box and the ground marks keep glyphs of their own in the font,
// also where the font draws a stand-in or the glyph itself as another one of them.
TEST(ConsoleGlyphs, PlayerBoxAndGroundMarksStayApart) {
  const struct {
    const char* font;
    ConsoleFontMap map;
    std::u32string_view drawn;  // ☺ ☻ ■ ░ ≈ ∙ ▄ √
  } cases[] = {
      // ▄ and √ drawn as ■, · as ░: the next stand-in each.
      {"aliases", Font(std::u32string(kLines) + U"Ö●≈", U"▄■√■·░"), U"Ö●■░≈._v"},
      // Ö and ● drawn as O (a wall) and as ■.
      {"faces", Font(std::u32string(kLines) + U"·≈", U"ÖO●■"), U"@&■░≈·_v"},
  };
  for (const auto& c : cases) {
    const std::array<char32_t, 256> glyphs = ConsoleGlyphs(c.map);
    std::u32string drawn;
    for (std::uint8_t b : {0x01, 0x02, 0xFE, 0xB0, 0xF7, 0xF9, 0xDC, 0xFB}) drawn.push_back(glyphs[b]);
    EXPECT_EQ(drawn, c.drawn) << c.font;
  }
  // For the usual fonts, an ASCII one and one with aliases: all of them on glyphs of their own,
  // none of them the glyph of the blank or of a wall.
  for (const ConsoleFontMap& map : {Font(std::u32string(kLines) + std::u32string(kLatin)), Font(U""),
                                    Font(std::u32string(kLines) + U"Ö●≈", U"▄■√■·░")}) {
    const std::array<char32_t, 256> glyphs = ConsoleGlyphs(map);
    const auto glyphOf = [&](std::uint8_t b) {
      for (const FontMapEntry& entry : map) {
        if (entry.character == glyphs[b]) return static_cast<int>(entry.glyph);
      }
      return -1;
    };
    std::set<int> backdrop, marks;
    for (std::uint8_t b : {0x20, 0xB9, 0xBA, 0xBB, 0xBC, 0xC8, 0xC9, 0xCA, 0xCB, 0xCC, 0xCD, 0xCE, 0x4F})
      backdrop.insert(glyphOf(b));
    for (std::uint8_t b : {0x01, 0x02, 0xFE, 0xB0, 0xF7, 0xF9, 0xDC, 0xFB}) {
      EXPECT_GE(glyphOf(b), 0) << int{b};
      EXPECT_EQ(backdrop.count(glyphOf(b)), 0u) << int{b};
      EXPECT_TRUE(marks.insert(glyphOf(b)).second) << int{b};
    }
  }
}

TEST(TerminalGlyphs, ConsoleFontStandInsAtOneAndTwoColumns) {
  const TerminalGlyphs glyphs = TerminalGlyphs::ForConsoleFont(Font(std::u32string(kLines) + std::u32string(kLatin)));
  EXPECT_EQ(glyphs.Narrow(0x01).View(), Utf8(U'Ö'));
  EXPECT_EQ(glyphs.Narrow(0xC9).View(), Utf8(U'╔'));
  EXPECT_EQ(glyphs.WideSecond(0xC9).View(), Utf8(U'═'));
  EXPECT_EQ(glyphs.WideFirst(0xDC).View(), "_");  // ▄ fills both columns
  EXPECT_EQ(glyphs.WideSecond(0xDC).View(), "_");
  EXPECT_EQ(glyphs.WideFirst(0xDD).View(), Utf8(U'█'));  // ▌
  EXPECT_EQ(glyphs.EnterLines(), "");
  // Without a map (not the Linux console) every glyph as itself.
  EXPECT_EQ(TerminalGlyphs().Narrow(0x01).View(), Utf8(U'☺'));
  EXPECT_EQ(TerminalGlyphs().WideSecond(0xDC).View(), Utf8(U'▄'));
}

}  // namespace
}  // namespace morvane
