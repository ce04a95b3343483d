#pragma once
// The 40 x 25 text screen as a model in memory, with the console behaviour the game relies on:
// an output window, wrap at its right edge, scrolling of only the window, and the control bytes
// CR (13), LF (10), BS (8, one column left, no erase) and BEL (7). Every other byte is a glyph.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace morvane {

constexpr int kScreenColumns = 40;
constexpr int kScreenRows = 25;

// Cursor shapes (video BIOS form: start line in the high byte, bit 5 of it hides the cursor).
constexpr std::uint16_t CursorShown = 0x000A;
constexpr std::uint16_t CursorHidden = 0x2000;
constexpr bool IsCursorVisible(std::uint16_t shape) { return (shape & 0x2000) == 0; }

struct ScreenCell {
  std::uint8_t glyph = ' ';  // code page 437 byte
  std::uint8_t fg = 7;       // text colour 0..15
  std::uint8_t bg = 0;       // background 0..7
  bool blink = false;
  friend bool operator==(const ScreenCell&, const ScreenCell&) = default;
};

struct TextScreen {
  std::array<ScreenCell, kScreenColumns * kScreenRows> cells{};
  // Output window, whole-screen positions, inclusive.
  int winLeft = 1, winTop = 1, winRight = kScreenColumns, winBottom = kScreenRows;
  // Cursor, whole-screen position.
  int cursorX = 1, cursorY = 1;
  // Current attribute for writing and clearing.
  std::uint8_t fg = 7, bg = 0;
  bool blink = false;
  std::uint16_t cursorShape = CursorShown;

  ScreenCell& At(int column, int row) {
    return cells[static_cast<std::size_t>((row - 1) * kScreenColumns + (column - 1))];
  }
  const ScreenCell& At(int column, int row) const {
    return cells[static_cast<std::size_t>((row - 1) * kScreenColumns + (column - 1))];
  }
};

// The operations of the model. Positions given to them are window-relative, as on the console.
void ScreenReset(TextScreen& s);                                      // blank screen, whole window, LightGray on Black
void ScreenSetWindow(TextScreen& s, int x1, int y1, int x2, int y2);  // ignored when invalid; cursor to (1, 1)
void ScreenClearWindow(TextScreen& s);                                // blanks in the current colours; cursor to (1, 1)
void ScreenClearToEol(TextScreen& s);
void ScreenInsertRow(TextScreen& s);             // at the cursor's row; the window's last row is lost
void ScreenGotoXY(TextScreen& s, int x, int y);  // ignored outside the window
int ScreenWhereX(const TextScreen& s);           // window-relative
int ScreenWhereY(const TextScreen& s);
void ScreenTextColor(TextScreen& s, int colour);       // above 15: low four bits, blinking
void ScreenTextBackground(TextScreen& s, int colour);  // taken modulo 8
void ScreenWriteByte(TextScreen& s, std::uint8_t byte);
void ScreenWrite(TextScreen& s, std::string_view bytes);
// Every byte drawn as its glyph, control bytes (bell, line feed, ...) included.
void ScreenWriteGlyph(TextScreen& s, std::uint8_t byte);

// Code page 437 text of a row (whole-screen columns from..to), for tests and tools.
std::string ScreenRowText(const TextScreen& s, int row, int from = 1, int to = kScreenColumns);

}  // namespace morvane
