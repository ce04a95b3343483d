/*
 * Shows a page of a name list in a frame and scrolls it by letting the console window move its own
 * text, so a step rewrites just a few rows. DrawScrollList paints in whole-screen coordinates;
 * EnterListWindow must come before the scroll functions, which count rows from the window's top.
 * The list's current name, list.r and list.shown move together, so other code must not move the
 * current name in between.
 */
#include "screenkit/scroll_list.h"

#include <string>

#include "platform/console.h"

namespace morvane {
namespace {

constexpr int kMarkColumn = 36;        // in the list window
// The list window starts at screen column 3, so its column 36 is 3 + 36 - 1 = 38.
constexpr int kMarkScreenColumn = 38;  // the same cell with the whole screen as the window
constexpr char kMarkUp = '\x1E';
constexpr char kMarkDown = '\x1F';

void WriteAt(int column, int row, int colour, std::string_view text) {
  GotoXY(column, row);
  TextColor(colour);
  WriteGlyphs(text);
}

void WriteMark(int column, int row, char mark, bool more) {
  WriteAt(column, row, more ? kMarkMoreColour : kMarkNoneColour, std::string_view(&mark, 1));
}

void WriteFrameRow(int row, char left, char fill, char right) {
  GotoXY(1, row);
  Write(std::string(1, left) + std::string(38, fill) + std::string(1, right));
}

}  // namespace

// Keeps a pointer to names, which must outlive the returned list.
ScrollList MakeScrollList(NameList& names, int firstRow, int rows) {
  ScrollList list;
  list.names = &names;
  list.count = NameCount(names);
  list.rows = rows;
  list.firstRow = firstRow;
  return list;
}

void DrawFrame(int topRow, int bottomRow, int colour) {
  TextColor(colour);
  WriteFrameRow(topRow, '\xDA', '\xC4', '\xBF');
  for (int row = topRow + 1; row < bottomRow; ++row) {
    GotoXY(1, row);
    Write("\xB3");
    GotoXY(40, row);
    Write("\xB3");
  }
  WriteFrameRow(bottomRow, '\xC0', '\xC4', '\xD9');
}

void DrawScrollFrame(const ScrollList& list, int colour) {
  DrawFrame(list.firstRow - 1, list.firstRow + list.rows, colour);
}

void DrawScrollList(ScrollList& list) {
  std::int32_t page = list.count;
  if (list.count > list.rows) {
    WriteMark(kMarkScreenColumn, list.firstRow, kMarkUp, false);
    WriteMark(kMarkScreenColumn, list.firstRow + list.rows - 1, kMarkDown, true);
    page = list.rows;
  }
  NameList& names = *list.names;
  RewindList(names);
  for (std::int32_t i = 1; i <= page; ++i) {
    WriteAt(3, list.firstRow + static_cast<int>(i) - 1, i == 1 ? kHighlightColour : kItemColour, CurrentName(names));
    if (i == 1) list.shown = CurrentName(names);
    NextName(names);
  }
  RewindList(names);
  list.r = 1;
}

void EnterListWindow(const ScrollList& list) { Window(3, list.firstRow, 39, list.firstRow + list.rows - 1); }

void ScrollListDown(ScrollList& list) {
  NameList& names = *list.names;
  if (!HasNextName(names)) return;
  GotoXY(1, list.r);
  TextColor(kItemColour);
  WriteGlyphs(list.shown);
  WriteLn();  // on the last row this scrolls the window; the old "▼" moves up one row
  NextName(names);
  // Reached only when the list is longer than the window, since one that fits runs out of names
  // first. The row number stays, as the text moved instead.
  if (list.r == list.rows) {
    GotoXY(kMarkColumn, list.rows - 1);
    Write(" ");
    WriteMark(kMarkColumn, 1, kMarkUp, true);
    // Asked after NextName, so it tells whether anything follows the name now shown.
    WriteMark(kMarkColumn, list.rows, kMarkDown, HasNextName(names));
    GotoXY(1, list.rows);
  } else {
    ++list.r;
  }
  TextColor(kHighlightColour);
  WriteGlyphs(CurrentName(names));
  list.shown = CurrentName(names);
}

void ScrollListUp(ScrollList& list) {
  NameList& names = *list.names;
  if (!HasPrevName(names)) return;
  GotoXY(1, list.r);
  TextColor(kItemColour);
  WriteGlyphs(list.shown);
  PrevName(names);
  // The name before the top one is off screen, so the rows move down to make room for it.
  if (list.r == 1) {
    ClrEol();   // takes the "▲" away
    InsLine();  // the last row with its "▼" is lost
    WriteMark(kMarkColumn, list.rows, kMarkDown, true);
    WriteMark(kMarkColumn, 1, kMarkUp, HasPrevName(names));
    GotoXY(1, 1);
  } else {
    --list.r;
    GotoXY(1, list.r);
  }
  TextColor(kHighlightColour);
  WriteGlyphs(CurrentName(names));
  list.shown = CurrentName(names);
}

// Searches from the start and leaves the list's current name moved, so a ScrollList on the same
// names loses its place.
bool NameExists(const NameString& name, NameList& list) {
  RewindList(list);
  for (std::int32_t i = 0; i < NameCount(list); ++i) {
    if (CurrentName(list) == name) return true;
    NextName(list);
  }
  return false;
}

}  // namespace morvane
