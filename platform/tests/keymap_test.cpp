#include "platform/keymap.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <gtest/gtest.h>

#include <string>

namespace morvane {
namespace {

std::string Ext(int scan) { return std::string{'\0', static_cast<char>(scan)}; }
std::string Code(int code) { return std::string(1, static_cast<char>(code)); }

TEST(TerminalKeyCodes, FunctionKeysBecomeExtendedKeys) {
  const struct {
    int key;
    std::string codes;
  } cases[] = {
      {KEY_UP, Ext(72)},     {KEY_DOWN, Ext(80)},   {KEY_LEFT, Ext(75)},   {KEY_RIGHT, Ext(77)},
      {KEY_F(1), Ext(59)},   {KEY_F(2), Ext(60)},   {KEY_F(10), Ext(68)},  {KEY_HOME, Ext(71)},
      {KEY_END, Ext(79)},    {KEY_PPAGE, Ext(73)},  {KEY_NPAGE, Ext(81)},  {KEY_IC, Ext(82)},
      {KEY_DC, Ext(83)},     {KEY_A1, Ext(71)},     {KEY_C3, Ext(81)},     {KEY_ENTER, Code(13)},
      {KEY_BACKSPACE, Code(8)}, {KEY_F(11), ""},    {KEY_F(13), ""},       {KEY_RESIZE, ""},
      {KEY_MOUSE, ""},       {KEY_BTAB, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TerminalKeyCodes(true, static_cast<std::uint32_t>(c.key)), c.codes) << keyname(c.key);
  }
}

TEST(TerminalKeyCodes, CharactersByCodeAndCodePage437) {
  const struct {
    char32_t ch;
    std::string codes;
  } cases[] = {
      {U'a', "a"},        {U'Z', "Z"},        {U' ', " "},        {U'~', "~"},
      {U'\r', Code(13)},  {U'\n', Code(13)},  {U'\t', Code(9)},   {0x1B, Code(27)},
      {0x08, Code(8)},    {0x7F, Code(8)},    {0x01, Code(1)},    {0x00, ""},
      {U'ä', Code(0x84)}, {U'Ä', Code(0x8E)}, {U'ö', Code(0x94)}, {U'Ö', Code(0x99)},
      {U'ü', Code(0x81)}, {U'Ü', Code(0x9A)}, {U'ß', Code(0xE1)}, {U'é', Code(0x82)},
      {U'€', ""},         {U'☺', ""},         {U'←', ""},         {U'語', ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TerminalKeyCodes(false, static_cast<std::uint32_t>(c.ch)), c.codes) << static_cast<std::uint32_t>(c.ch);
  }
}

TEST(AltKeyCodes, LettersDigitsAndSignsBecomeThePcAltCombinations) {
  const struct {
    char32_t ch;
    std::string codes;
  } cases[] = {
      {U'q', Ext(16)}, {U'p', Ext(25)}, {U'a', Ext(30)}, {U'l', Ext(38)}, {U'z', Ext(44)}, {U'm', Ext(50)},
      {U'H', Ext(35)}, {U'X', Ext(45)}, {U'1', Ext(120)}, {U'9', Ext(128)}, {U'0', Ext(129)},
      {U'-', Ext(130)}, {U'=', Ext(131)}, {U'[', ""}, {U'O', Ext(24)}, {0x1B, ""}, {U' ', ""}, {U'ä', ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AltKeyCodes(static_cast<std::uint32_t>(c.ch)), c.codes) << static_cast<std::uint32_t>(c.ch);
  }
}

}  // namespace
}  // namespace morvane
