/*
 * Checks how the 16 PC colours and the code page 437 glyphs are fitted to a terminal: colours to
 * palettes of 256, 16, 8 or no colours, glyphs to cells two columns wide.
 */
#include <gtest/gtest.h>

#include "platform/terminal.h"

namespace morvane {
namespace {

TEST(MapPcColour, VgaPaletteOn256Colours) {
  // Nearest fixed xterm colours of the VGA palette (0x00 / 0x55 / 0xAA / 0xFF levels).
  const int expected[16] = {16, 19, 34, 37, 124, 127, 130, 248, 240, 63, 83, 87, 203, 207, 227, 231};
  // Colour 6 is AA, 55, 00 hex; the nearest cube levels are 3, 1, 0, so 16 + 3 * 36 + 6 = 130.
  for (int pc = 0; pc < 16; ++pc) {
    EXPECT_EQ(MapPcColour(pc, 256), (TerminalColour{expected[pc], false})) << pc;
  }
}

TEST(MapPcColour, AnsiOn16And8Colours) {
  // PC order is blue, green, red; ANSI order red, green, blue.
  const int ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  // Bright red, 12, has base 1: it is 9 with 16 colours, but 1 with the flag set where only 8
  // exist.
  for (int pc = 0; pc < 16; ++pc) {
    const int base = ansi[pc & 7];
    EXPECT_EQ(MapPcColour(pc, 16), (TerminalColour{base + (pc >= 8 ? 8 : 0), false})) << pc;
    EXPECT_EQ(MapPcColour(pc, 8), (TerminalColour{base, pc >= 8})) << pc;
    EXPECT_EQ(MapPcColour(pc, -1), (TerminalColour{-1, pc >= 8})) << pc;
  }
}

TEST(NearestXterm256, CubeAndGreyRamp) {
  EXPECT_EQ(NearestXterm256(0, 0, 0), 16);
  EXPECT_EQ(NearestXterm256(255, 255, 255), 231);
  EXPECT_EQ(NearestXterm256(255, 0, 0), 196);
  EXPECT_EQ(NearestXterm256(128, 128, 128), 244);  // grey ramp 128
  // 16 + 36 + 6 + 1 = 59; the closest grey, 98, is three off.
  EXPECT_EQ(NearestXterm256(95, 95, 95), 59);      // exactly a cube colour
}

// The second column carries on a stroke that leaves to the right, single or double as in the
// glyph: '╓' goes on with '─', '╒' with '═'. A half block becomes one full column and one blank.
TEST(WideCellGlyphs, HorizontalStrokesContinue) {
  const struct {
    std::uint8_t cp437;
    char32_t first, second;
  } cases[] = {
      {0xC4, U'─', U'─'}, {0xDA, U'┌', U'─'}, {0xC3, U'├', U'─'}, {0xC5, U'┼', U'─'}, {0xD6, U'╓', U'─'},
      {0xCD, U'═', U'═'}, {0xC9, U'╔', U'═'}, {0xC8, U'╚', U'═'}, {0xCC, U'╠', U'═'}, {0xCE, U'╬', U'═'},
      {0xD5, U'╒', U'═'}, {0xBF, U'┐', U' '}, {0xBB, U'╗', U' '}, {0xB9, U'╣', U' '}, {0xBA, U'║', U' '},
      {0xB3, U'│', U' '}, {0xDB, U'█', U'█'}, {0xB1, U'▒', U'▒'}, {0xDD, U'█', U' '}, {0xDE, U' ', U'█'},
      {0x01, U'☺', U' '}, {0xFE, U'■', U' '}, {'A', U'A', U' '},  {0x00, U' ', U' '}, {0xB0, U'░', U'░'},
      {0xDC, U'▄', U'▄'}, {0xF7, U'≈', U'≈'}, {0xF9, U'∙', U' '}, {0xFB, U'√', U' '},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FirstColumnGlyph(c.cp437), c.first) << int{c.cp437};
    EXPECT_EQ(SecondColumnGlyph(c.cp437), c.second) << int{c.cp437};
  }
}

}  // namespace
}  // namespace morvane
