/*
 * Keeps a text screen in memory; nothing here draws on a terminal. Window edges and cursor are
 * stored as screen positions counted from 1, while ScreenGotoXY(), ScreenWhereX() and
 * ScreenWhereY() count from the window's corner. Text goes from ScreenWrite() through
 * ScreenWriteByte(), which acts on control codes, to ScreenWriteGlyph(), and a line feed on the
 * window's last row scrolls the window alone.
 */
#include "platform/screen.h"

namespace morvane {
namespace {

ScreenCell BlankCell(const TextScreen& s) { return ScreenCell{' ', s.fg, s.bg, s.blink}; }

void ScrollWindowUp(TextScreen& s) {
  // From the top down, so that each row is copied before it is overwritten.
  for (int row = s.winTop; row < s.winBottom; ++row) {
    for (int col = s.winLeft; col <= s.winRight; ++col) s.At(col, row) = s.At(col, row + 1);
  }
  for (int col = s.winLeft; col <= s.winRight; ++col) s.At(col, s.winBottom) = BlankCell(s);
}

void LineFeed(TextScreen& s) {
  if (s.cursorY < s.winBottom) {
    ++s.cursorY;
  } else {
    ScrollWindowUp(s);
  }
}

}  // namespace

void ScreenReset(TextScreen& s) { s = TextScreen{}; }

void ScreenSetWindow(TextScreen& s, int x1, int y1, int x2, int y2) {
  // A window that does not fit is ignored whole: the old one and the cursor stay.
  if (x1 < 1 || y1 < 1 || x2 > kScreenColumns || y2 > kScreenRows || x1 > x2 || y1 > y2) return;
  s.winLeft = x1;
  s.winTop = y1;
  s.winRight = x2;
  s.winBottom = y2;
  s.cursorX = x1;
  s.cursorY = y1;
}

void ScreenClearWindow(TextScreen& s) {
  for (int row = s.winTop; row <= s.winBottom; ++row) {
    for (int col = s.winLeft; col <= s.winRight; ++col) s.At(col, row) = BlankCell(s);
  }
  s.cursorX = s.winLeft;
  s.cursorY = s.winTop;
}

void ScreenClearToEol(TextScreen& s) {
  for (int col = s.cursorX; col <= s.winRight; ++col) s.At(col, s.cursorY) = BlankCell(s);
}

void ScreenInsertRow(TextScreen& s) {
  // From the bottom up, for the same reason as in scrolling; the window's last row is lost.
  for (int row = s.winBottom; row > s.cursorY; --row) {
    for (int col = s.winLeft; col <= s.winRight; ++col) s.At(col, row) = s.At(col, row - 1);
  }
  for (int col = s.winLeft; col <= s.winRight; ++col) s.At(col, s.cursorY) = BlankCell(s);
}

void ScreenGotoXY(TextScreen& s, int x, int y) {
  // With winLeft 10, x = 3 means screen column 12.
  int col = s.winLeft + x - 1;
  int row = s.winTop + y - 1;
  if (x < 1 || y < 1 || col > s.winRight || row > s.winBottom) return;
  s.cursorX = col;
  s.cursorY = row;
}

int ScreenWhereX(const TextScreen& s) { return s.cursorX - s.winLeft + 1; }
int ScreenWhereY(const TextScreen& s) { return s.cursorY - s.winTop + 1; }

void ScreenTextColor(TextScreen& s, int colour) {
  s.fg = static_cast<std::uint8_t>(colour & 0x0F);
  // Colour 20 gives foreground 4, blinking.
  s.blink = colour > 15;
}

void ScreenTextBackground(TextScreen& s, int colour) { s.bg = static_cast<std::uint8_t>(colour & 0x07); }

void ScreenWriteByte(TextScreen& s, std::uint8_t byte) {
  switch (byte) {
    case 7:  // bell: nothing to draw
      return;
    case 8:
      if (s.cursorX > s.winLeft) --s.cursorX;
      return;
    case 10: LineFeed(s); return;
    case 13: s.cursorX = s.winLeft; return;
    default: break;
  }
  ScreenWriteGlyph(s, byte);
}

// Draws codes such as 7 or 13 as glyphs too. The wrap comes at once, not with the next glyph:
// filling the window's bottom right cell scrolls it.
void ScreenWriteGlyph(TextScreen& s, std::uint8_t byte) {
  s.At(s.cursorX, s.cursorY) = ScreenCell{byte, s.fg, s.bg, s.blink};
  if (s.cursorX < s.winRight) {
    ++s.cursorX;
  } else {
    s.cursorX = s.winLeft;
    LineFeed(s);
  }
}

void ScreenWrite(TextScreen& s, std::string_view bytes) {
  for (char b : bytes) ScreenWriteByte(s, static_cast<std::uint8_t>(b));
}

std::string ScreenRowText(const TextScreen& s, int row, int from, int to) {
  std::string text;
  for (int col = from; col <= to; ++col) text.push_back(static_cast<char>(s.At(col, row).glyph));
  return text;
}

}  // namespace morvane
