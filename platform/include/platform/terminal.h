#pragma once
// The terminal backend (ncursesw): presents the screen model centred in the terminal and turns
// terminal input into the game's key codes (platform/keymap.h).
#include <cstdint>
#include <memory>

#include "platform/console.h"

namespace morvane {

// nullptr when standard input and output are not a terminal or terminfo does not know it.
std::unique_ptr<Backend> MakeTerminalBackend();

// The smallest terminal the game is shown on; below it a notice asks for a larger one.
constexpr int kMinTerminalColumns = kScreenColumns;
constexpr int kMinTerminalRows = kScreenRows;
// From this width on every cell takes two terminal columns.
constexpr int kWideTerminalColumns = 2 * kScreenColumns;

// A PC colour (0..15) as a terminal colour number for a terminal with `terminalColours` colours:
// the VGA palette's nearest fixed xterm colour (16..255) on 256 colours, the matching ANSI colour
// on 16, and on 8 the ANSI colour of the dark half with `bold` for the bright half. Terminals
// without colours get index -1 (bold still marks the bright half).
struct TerminalColour {
  int index = -1;
  bool bold = false;
  friend bool operator==(const TerminalColour&, const TerminalColour&) = default;
};
TerminalColour MapPcColour(int pcColour, int terminalColours);

// The nearest colour to (r, g, b) among the xterm colour cube and grey ramp (16..255).
int NearestXterm256(int r, int g, int b);

// What a cell shows in its second terminal column when cells are two columns wide: the
// horizontal stroke of a box-drawing glyph that reaches the right edge (─ or ═), the glyph itself
// for blocks and shades that fill the cell's width and for the waves ≈, a blank otherwise.
// First column: FirstColumnGlyph.
char32_t FirstColumnGlyph(std::uint8_t cp437);
char32_t SecondColumnGlyph(std::uint8_t cp437);

}  // namespace morvane
