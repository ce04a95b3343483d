#pragma once
// A framed box (columns 1 to 40) that shows a name list `rows` rows at a time and scrolls one row
// at a time. The list window is columns 3 to 39 of the inner rows; while the box takes keys it is
// the output window. With more names than rows, column 38 holds the marks: "▲" on the first row,
// "▼" on the last, White when more names lie that way, DarkGray when none do.
#include <cstdint>

#include "core/name_list.h"
#include "core/names.h"
#include "screenkit/screen_colours.h"

namespace morvane {

// The names are drawn in kItemColour, the highlighted one in kHighlightColour (screen_colours.h).
constexpr int kMarkMoreColour = colour::White;
constexpr int kMarkNoneColour = colour::DarkGray;

struct ScrollList {
  NameList* names = nullptr;  // its cursor is the highlighted name
  std::int32_t count = 0;     // read once when the box is built
  int rows = 0;               // visible rows
  int firstRow = 0;           // screen row of the first list row (the frame is one row above)
  int r = 1;                  // row of the highlighted name, 1..rows
  NameString shown;           // the highlighted name as last drawn
};

ScrollList MakeScrollList(NameList& names, int firstRow, int rows);

// A frame over columns 1 to 40 from topRow to bottomRow (whole screen as the window; the inner
// cells are left alone).
void DrawFrame(int topRow, int bottomRow, int colour);
// The list box's frame in one colour (whole screen as the window; the inner cells are left alone).
void DrawScrollFrame(const ScrollList& list, int colour);
// The first page with the first name highlighted, and the marks (whole screen as the window).
void DrawScrollList(ScrollList& list);
// Makes the list window the output window.
void EnterListWindow(const ScrollList& list);
// One name down / up, scrolling on the last / first row (list window as the output window).
void ScrollListDown(ScrollList& list);
void ScrollListUp(ScrollList& list);

// Whether one name of the list equals `name` exactly. Leaves the list cursor where it stopped.
bool NameExists(const NameString& name, NameList& list);

}  // namespace morvane
