/*
 * Drives a scrolling name list on a headless screen and compares the resulting cells with what a
 * small model predicts. The main test keeps its own top index and highlight, moves them by the
 * scrolling rule after each arrow call, and has ExpectShows check the whole box against them. The
 * list is made from the names, then drawn, then its window is entered, and only then do the arrow
 * calls follow. The other tests cover an empty list, names with control bytes and the exact
 * comparison of names.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/cp437.h"
#include "platform/console.h"
#include "screenkit/scroll_list.h"
#include "testing/headless.h"

namespace morvane {
namespace {

// Numbers start at 101, so the name at zero-based index i is "W" followed by 101 + i, which
// ExpectShows relies on to rebuild it.
NameList Names(int count) {
  NameList list;
  for (int i = 1; i <= count; ++i) AppendName(list, "W" + std::to_string(100 + i));
  return list;
}

// What the box must show: names top..top+rows-1 from column 3, the highlighted one LightBlue, and
// in column 38 only the two marks (when there are more names than rows) in their colours.
void ExpectShows(const Headless& h, const ScrollList& list, int top, int highlight) {
  const int lastRow = list.firstRow + list.rows - 1;
  for (int i = 0; i < list.rows; ++i) {
    const int row = list.firstRow + i;
    const int index = top + i;
    // Rows below the last name must be blank: one name in a box of 11 rows leaves ten empty rows.
    std::string name = index < list.count ? "W" + std::to_string(101 + index) : "";
    SCOPED_TRACE("row " + std::to_string(row) + "\n" + h.Dump());
    // Columns 3 to 37 are 35 cells, so the padding is compared too and leftovers of an earlier
    // name would show.
    EXPECT_EQ(h.Row(row, 3, 37), name + std::string(35 - name.size(), ' '));
    if (!name.empty()) {
      EXPECT_EQ(h.Cell(3, row).fg, index == highlight ? 9 : 7);
    }
    const ScreenCell& mark = h.Cell(38, row);
    // An exact fit has no marks: 11 names in 11 rows show none, while 12 names show both, the one
    // that leads nowhere in dark grey (8).
    if (list.count > list.rows && row == list.firstRow) {
      EXPECT_EQ(mark.glyph, 0x1E);
      EXPECT_EQ(mark.fg, top > 0 ? 15 : 8);
    } else if (list.count > list.rows && row == lastRow) {
      EXPECT_EQ(mark.glyph, 0x1F);
      EXPECT_EQ(mark.fg, top + list.rows < list.count ? 15 : 8);
    } else {
      EXPECT_EQ(mark.glyph, ' ');
    }
  }
  // The list's own record of the highlighted name must agree with the screen and with CurrentName
  // after each move.
  EXPECT_EQ(list.shown, "W" + std::to_string(101 + highlight));
  EXPECT_EQ(CurrentName(*list.names), list.shown);
}

TEST(InputScrollList, MarksAndScrollingBothWaysAtEverySize) {
  struct Case {
    int firstRow, rows, count;
  };
  // Each height is tried with exactly as many names as rows and with one more, the border where
  // marks and scrolling begin. 40 names scroll over a long way and a single name cannot move at
  // all.
  const Case cases[] = {{10, 11, 11}, {10, 11, 12}, {9, 12, 12}, {9, 12, 13},
                        {6, 15, 15},  {6, 15, 16},  {6, 15, 40}, {10, 11, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE("rows " + std::to_string(c.rows) + ", names " + std::to_string(c.count));
    Headless h;
    NameList names = Names(c.count);
    ScrollList list = MakeScrollList(names, c.firstRow, c.rows);
    DrawScrollList(list);
    EnterListWindow(list);
    int top = 0, highlight = 0;
    ExpectShows(h, list, top, highlight);

    ScrollListUp(list);  // on the first name: nothing
    ExpectShows(h, list, top, highlight);
    for (int step = 1; step < c.count; ++step) {
      ScrollListDown(list);
      ++highlight;
      // The view moves only when the highlight leaves the bottom row: with 12 names in 11 rows,
      // highlight 11 reaches 0 + 11 and top becomes 1.
      if (highlight >= top + c.rows) ++top;
      ExpectShows(h, list, top, highlight);
    }
    ScrollListDown(list);  // on the last name: nothing
    ExpectShows(h, list, top, highlight);
    for (int step = 1; step < c.count; ++step) {
      ScrollListUp(list);
      --highlight;
      // On the way back the view stays until the highlight passes its top row, so in the same case
      // top drops to 0 only at highlight 0.
      if (highlight < top) --top;
      ExpectShows(h, list, top, highlight);
    }
    EXPECT_EQ(top, 0);
    // Nothing was written outside the list window.
    for (int col = 1; col <= 40; ++col) {
      EXPECT_EQ(h.Cell(col, c.firstRow - 1).glyph, ' ');
      EXPECT_EQ(h.Cell(col, c.firstRow + c.rows).glyph, ' ');
    }
  }
}

TEST(InputScrollList, EmptyListDrawsNothingAndIgnoresTheArrows) {
  Headless h;
  NameList names;
  ScrollList list = MakeScrollList(names, 6, 15);
  // The frame lies one row outside the list's rows 6 to 20, on rows 5 and 21.
  DrawScrollFrame(list, 15);
  DrawScrollList(list);
  EnterListWindow(list);
  ScrollListDown(list);
  ScrollListUp(list);
  EXPECT_EQ(h.Row(5), "┌──────────────────────────────────────┐"_cp);
  for (int row = 6; row <= 20; ++row) EXPECT_EQ(h.Row(row), "│                                      │"_cp) << row;
  EXPECT_EQ(h.Row(21), "└──────────────────────────────────────┘"_cp);
  EXPECT_EQ(h.Cell(1, 5).fg, 15);
  EXPECT_TRUE(list.shown.empty());
}

// Names read from files may hold control bytes: each is drawn as its glyph, and the frame stays.
TEST(InputScrollList, ControlBytesInNamesAreDrawnAsGlyphs) {
  Headless h;
  NameList names;
  for (const char* name : {"A\x07\x08Z", "B\r\nY", "C\x0A"}) AppendName(names, name);
  ScrollList list = MakeScrollList(names, 6, 15);
  DrawScrollFrame(list, 15);
  DrawScrollList(list);
  EnterListWindow(list);
  // Two steps down and one up give each of the three names both colours, so the control bytes are
  // also tested after highlight changes.
  ScrollListDown(list);
  ScrollListDown(list);
  ScrollListUp(list);
  EXPECT_EQ(h.Row(6), "\xB3 A\x07\x08Z" + std::string(33, ' ') + "\xB3");
  EXPECT_EQ(h.Row(7), "\xB3 B\r\nY" + std::string(33, ' ') + "\xB3");
  EXPECT_EQ(h.Row(8), "\xB3 C\x0A" + std::string(35, ' ') + "\xB3");
  // A carriage return or line feed acted on instead of drawn would have spilled text into this row
  // or broken its border.
  EXPECT_EQ(h.Row(9), "\xB3" + std::string(38, ' ') + "\xB3");
}

TEST(InputScrollList, NameExistsComparesExactly) {
  NameList list;
  // Near misses for "ANNA": one longer, one shorter and one differing only in case.
  for (const char* name : {"ANNAB", "ANN", "anna"}) AppendName(list, name);
  EXPECT_FALSE(NameExists("ANNA", list));
  AppendName(list, "ANNA");
  EXPECT_TRUE(NameExists("ANNA", list));
  NameList empty;
  EXPECT_FALSE(NameExists("ANNA", empty));
}

}  // namespace
}  // namespace morvane
