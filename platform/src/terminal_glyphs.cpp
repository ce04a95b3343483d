// Colours and glyphs of the terminal presentation: pure functions, kept apart from ncurses.
#include <array>
#include <cstdlib>

#include "core/cp437.h"
#include "platform/terminal.h"

namespace morvane {
namespace {

struct Rgb {
  int r, g, b;
};

// The PC text screen's 16 colours (VGA palette).
// clang-format off
constexpr std::array<Rgb, 16> kVga = {{
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
}};
// clang-format on

// PC colours count blue as bit 0 and red as bit 2; ANSI colours the other way round.
constexpr std::array<int, 8> kAnsiOfPc = {0, 4, 2, 6, 1, 5, 3, 7};

// Levels of the xterm 6 x 6 x 6 colour cube (16..231) and of the grey ramp (232..255).
constexpr std::array<int, 6> kCubeLevels = {0, 95, 135, 175, 215, 255};

int Distance(const Rgb& a, const Rgb& b) {
  return (a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b);
}

int NearestCubeStep(int value) {
  int best = 0;
  for (int i = 1; i < 6; ++i) {
    if (std::abs(kCubeLevels[static_cast<std::size_t>(i)] - value) <
        std::abs(kCubeLevels[static_cast<std::size_t>(best)] - value)) {
      best = i;
    }
  }
  return best;
}

}  // namespace

int NearestXterm256(int r, int g, int b) {
  const Rgb want{r, g, b};
  const int cr = NearestCubeStep(r), cg = NearestCubeStep(g), cb = NearestCubeStep(b);
  const Rgb cube{kCubeLevels[static_cast<std::size_t>(cr)], kCubeLevels[static_cast<std::size_t>(cg)],
                 kCubeLevels[static_cast<std::size_t>(cb)]};
  int best = 16 + 36 * cr + 6 * cg + cb;
  int bestDistance = Distance(want, cube);
  for (int i = 0; i < 24; ++i) {
    const int level = 8 + 10 * i;
    const int d = Distance(want, Rgb{level, level, level});
    if (d < bestDistance) {
      bestDistance = d;
      best = 232 + i;
    }
  }
  return best;
}

TerminalColour MapPcColour(int pcColour, int terminalColours) {
  const int pc = pcColour & 0x0F;
  const bool bright = pc >= 8;
  const int ansi = kAnsiOfPc[static_cast<std::size_t>(pc & 7)];
  if (terminalColours >= 256) {
    const Rgb& c = kVga[static_cast<std::size_t>(pc)];
    return {NearestXterm256(c.r, c.g, c.b), false};
  }
  if (terminalColours >= 16) return {ansi + (bright ? 8 : 0), false};
  if (terminalColours >= 8) return {ansi, bright};
  return {-1, bright};
}

char32_t FirstColumnGlyph(std::uint8_t cp437) {
  switch (cp437) {
    case 0xDD: return U'\u2588';  // ▌: the left half of a wide cell is its whole first column
    case 0xDE: return U' ';       // ▐
    default: return Cp437ToUnicode(cp437);
  }
}

char32_t SecondColumnGlyph(std::uint8_t cp437) {
  // clang-format off
  switch (cp437) {
    // A single horizontal stroke to the right edge: ─ ┌ └ ├ ┬ ┴ ┼ ╓ ╙ ╟ ╥ ╨ ╫.
    case 0xC4: case 0xDA: case 0xC0: case 0xC3: case 0xC2: case 0xC1: case 0xC5:
    case 0xD6: case 0xD3: case 0xC7: case 0xD2: case 0xD0: case 0xD7:
      return U'\u2500';
    // A double one: ═ ╔ ╚ ╠ ╦ ╩ ╬ ╒ ╘ ╞ ╤ ╧ ╪.
    case 0xCD: case 0xC9: case 0xC8: case 0xCC: case 0xCB: case 0xCA: case 0xCE:
    case 0xD5: case 0xD4: case 0xC6: case 0xD1: case 0xCF: case 0xD8:
      return U'\u2550';
    // Shades and blocks as wide as the cell: ░ ▒ ▓ █ ▄ ▀, and the right half ▐; the waves ≈,
    // which mark lava, run on like a stroke.
    case 0xB0: case 0xB1: case 0xB2: case 0xDB: case 0xDC: case 0xDF: case 0xF7:
      return Cp437ToUnicode(cp437);
    case 0xDE:
      return U'\u2588';
    default:
      return U' ';
  }
  // clang-format on
}

}  // namespace morvane
