/*
 * Checks the translation of terminal keys and characters into the byte codes a PC program reads
 * from its keyboard. Three tables drive three functions: special keys with modifiers, plain
 * characters, and characters typed with Alt. An ordinary key gives one byte, an extended key a
 * zero byte and a scan code, and input without a PC counterpart an empty string.
 */
#include "platform/keymap.h"

#include <gtest/gtest.h>

#include <string>

namespace morvane {
namespace {

// The braces build a string of exactly two characters, so the leading zero is kept; a plain
// literal would end at it. Ext(72) is a zero byte followed by 'H'.
std::string Ext(int scan) { return std::string{'\0', static_cast<char>(scan)}; }
std::string Code(int code) { return std::string(1, static_cast<char>(code)); }

using K = TerminalKey;
constexpr int S = modifier::Shift, A = modifier::Alt, C = modifier::Ctrl;

// Function keys run in series of ten: F1 to F10 start at 59 plain, 84 with Shift, 94 with Ctrl and
// 104 with Alt, while F11 and F12 have codes apart from these. With several modifiers one series
// wins: F5 with all three gives 104 + 4 = 108, the Alt code.
TEST(PcKeyCodes, KeysWithModifiersGiveThePcScanCodes) {
  const struct {
    K key;
    int modifiers;
    std::string codes;
  } cases[] = {
      {K::Up, 0, Ext(72)},
      {K::Down, 0, Ext(80)},
      {K::Left, 0, Ext(75)},
      {K::Right, 0, Ext(77)},
      {K::Home, 0, Ext(71)},
      {K::End, 0, Ext(79)},
      {K::PgUp, 0, Ext(73)},
      {K::PgDn, 0, Ext(81)},
      {K::Ins, 0, Ext(82)},
      {K::Del, 0, Ext(83)},
      {K::F1, 0, Ext(59)},
      {K::F2, 0, Ext(60)},
      {K::F10, 0, Ext(68)},
      {K::F11, 0, Ext(133)},
      {K::F12, 0, Ext(134)},
      // Shift leaves cursor and editing keys as they are.
      {K::Up, S, Ext(72)},
      {K::Home, S, Ext(71)},
      {K::End, S, Ext(79)},
      {K::Del, S, Ext(83)},
      {K::Left, C, Ext(115)},
      {K::Right, C, Ext(116)},
      {K::Up, C, Ext(141)},
      {K::Down, C, Ext(145)},
      {K::Home, C, Ext(119)},
      {K::End, C, Ext(117)},
      {K::PgUp, C, Ext(132)},
      {K::PgDn, C, Ext(118)},
      {K::Ins, C, Ext(146)},
      {K::Del, C, Ext(147)},
      {K::Up, A, Ext(152)},
      {K::Down, A, Ext(160)},
      {K::Left, A, Ext(155)},
      {K::Right, A, Ext(157)},
      {K::Home, A, Ext(151)},
      {K::End, A, Ext(159)},
      {K::PgUp, A, Ext(153)},
      {K::PgDn, A, Ext(161)},
      {K::Ins, A, Ext(162)},
      {K::Del, A, Ext(163)},
      {K::F1, S, Ext(84)},
      {K::F10, S, Ext(93)},
      {K::F11, S, Ext(135)},
      {K::F12, S, Ext(136)},
      {K::F1, C, Ext(94)},
      {K::F10, C, Ext(103)},
      {K::F11, C, Ext(137)},
      {K::F12, C, Ext(138)},
      {K::F1, A, Ext(104)},
      {K::F10, A, Ext(113)},
      {K::F11, A, Ext(139)},
      {K::F12, A, Ext(140)},
      // Alt before Ctrl before Shift.
      {K::F1, S | C, Ext(94)},
      {K::Up, A | C, Ext(152)},
      {K::F5, S | A | C, Ext(108)},
      {K::BackTab, 0, Ext(15)},
      {K::BackTab, C, ""},
      {K::KeypadEnter, 0, Code(13)},
      {K::KeypadEnter, S, Code(13)},
      {K::KeypadEnter, C, Code(10)},
      {K::KeypadEnter, A, Ext(166)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PcKeyCodes(c.key, c.modifiers), c.codes) << static_cast<int>(c.key) << " with " << c.modifiers;
  }
}

// Return and line feed both become 13, DEL and backspace both 8. '☺' and '←' give nothing although
// code page 437 draws them at 1 and 27: as key codes those bytes are Ctrl-A and Esc.
TEST(CharacterKeyCodes, CharactersByCodeAndCodePage437) {
  const struct {
    char32_t ch;
    std::string codes;
  } cases[] = {
      {U'a', "a"},        {U'Z', "Z"},        {U' ', " "},        {U'~', "~"},        {U'\r', Code(13)},
      {U'\n', Code(13)},  {U'\t', Code(9)},   {0x1B, Code(27)},   {0x08, Code(8)},    {0x7F, Code(8)},
      {0x01, Code(1)},    {0x00, ""},         {U'ä', Code(0x84)}, {U'Ä', Code(0x8E)}, {U'ö', Code(0x94)},
      {U'Ö', Code(0x99)}, {U'ü', Code(0x81)}, {U'Ü', Code(0x9A)}, {U'ß', Code(0xE1)}, {U'é', Code(0x82)},
      {U'€', ""},         {U'☺', ""},         {U'←', ""},         {U'語', ""},
  };
  for (const auto& c : cases) {
    // The cast prints the character as a number, as C++20 streams take no char32_t.
    EXPECT_EQ(CharacterKeyCodes(c.ch), c.codes) << static_cast<std::uint32_t>(c.ch);
  }
}

// Letters give the scan code of their place on the US keyboard, not of their alphabet order: the
// top row starts at 16 with Q, so P, the tenth key, is 25. Digits from 3 on count up from 122,
// which makes 9 128 and 0 129.
TEST(AltKeyCodes, CharactersGiveThePcAltCombinationsAndAlt1Alt2AreF1F2) {
  const struct {
    char32_t ch;
    std::string codes;
  } cases[] = {
      {U'q', Ext(16)},  {U'p', Ext(25)},  {U'a', Ext(30)},  {U'l', Ext(38)},  {U'z', Ext(44)},   {U'm', Ext(50)},
      {U'H', Ext(35)},  {U'X', Ext(45)},  {U'O', Ext(24)},  {U'1', Ext(59)},  {U'2', Ext(60)},   {U'3', Ext(122)},
      {U'9', Ext(128)}, {U'0', Ext(129)}, {U'-', Ext(130)}, {U'=', Ext(131)}, {U'[', Ext(26)},   {U']', Ext(27)},
      {U';', Ext(39)},  {U'\'', Ext(40)}, {U'`', Ext(41)},  {U'\\', Ext(43)}, {U',', Ext(51)},   {U'.', Ext(52)},
      {U'/', Ext(53)},  {0x7F, Ext(14)},  {0x08, Ext(14)},  {U'\r', Ext(28)}, {U'\t', Ext(165)}, {0x1B, ""},
      {U' ', ""},       {U'!', ""},       {U'+', ""},       {U'ä', ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AltKeyCodes(c.ch), c.codes) << static_cast<std::uint32_t>(c.ch);
  }
}

}  // namespace
}  // namespace morvane
