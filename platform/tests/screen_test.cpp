/*
 * Checks the text screen's model by writing through the console calls and reading cells, rows and
 * the cursor back from the headless stand. Rows and cells are read in screen coordinates, while
 * the cursor counts from the window's corner. The last test checks how a run ends when its
 * scripted keys are used up.
 */
#include <gtest/gtest.h>

#include "core/cp437.h"
#include "platform/console.h"
#include "testing/headless.h"

namespace morvane {
namespace {

TEST(ScreenModel, WritesWrapAtTheWindowEdgeAndScrollOnlyTheWindow) {
  Headless h;
  Window(11, 3, 20, 5);  // 10 columns, 3 rows
  Write("0123456789abc");
  EXPECT_EQ(h.Row(3, 11, 20), "0123456789");
  EXPECT_EQ(h.Row(4, 11, 20), "abc       ");
  EXPECT_EQ(WhereX(), 4);
  EXPECT_EQ(WhereY(), 2);
  GotoXY(1, 3);
  Write("0123456789");  // the window's last cell scrolls it
  EXPECT_EQ(h.Row(3, 11, 20), "abc       ");
  EXPECT_EQ(h.Row(4, 11, 20), "0123456789");
  EXPECT_EQ(h.Row(5, 11, 20), "          ");
  EXPECT_EQ(h.Row(6), std::string(40, ' '));  // below the window untouched
  EXPECT_EQ(WhereX(), 1);
  EXPECT_EQ(WhereY(), 3);
}

TEST(ScreenModel, LineEndOnTheLastRowScrollsTheWindow) {
  Headless h;
  Window(1, 1, 40, 2);
  WriteLn("one");
  WriteLn("two");
  EXPECT_EQ(h.Row(1, 1, 3), "two");
  EXPECT_EQ(h.Row(2, 1, 3), "   ");
}

TEST(ScreenModel, BackspaceMovesLeftWithoutErasing) {
  Headless h;
  Write("AB\b");
  EXPECT_EQ(h.Row(1, 1, 2), "AB");
  EXPECT_EQ(WhereX(), 2);
  // Three steps from column 2: the first reaches column 1, the others stay there.
  Write("\b\b\b");
  EXPECT_EQ(WhereX(), 1);
}

TEST(ScreenModel, InsertRowMovesRowsDownAndDropsTheLast) {
  Headless h;
  Window(1, 1, 40, 3);
  Write("a\r\nb\r\nc");
  GotoXY(1, 1);
  InsLine();
  EXPECT_EQ(h.Row(1, 1, 1), " ");
  EXPECT_EQ(h.Row(2, 1, 1), "a");
  EXPECT_EQ(h.Row(3, 1, 1), "b");
}

TEST(ScreenModel, ColoursBlinkAndArrowsAreGlyphs) {
  Headless h;
  // 137 is 128 + 9: the high bit sets blinking, the rest is colour 9. The background keeps three
  // bits, so 9 becomes 1.
  TextColor(137);
  TextBackground(9);
  Write("\x18\x1b");
  EXPECT_EQ(h.Cell(1, 1).fg, 9);
  EXPECT_TRUE(h.Cell(1, 1).blink);
  EXPECT_EQ(h.Cell(1, 1).bg, 1);
  EXPECT_EQ(h.Cell(2, 1).glyph, 0x1B);
  EXPECT_EQ(h.RowUtf8(1, 1, 2), "↑←");
}

TEST(Headless, ScriptRunsOutCleanly) {
  Headless h;
  h.Keys("a").Ext(72);
  std::string got;
  RunResult r = RunHeadless([&] {
    // The loop has no exit of its own; the read after the last scripted key ends the run.
    for (;;) got.push_back(static_cast<char>(ReadKey()));
  });
  EXPECT_EQ(r.end, RunEnd::ScriptExhausted);
  // The length is given because the extended key puts a zero byte inside the string.
  EXPECT_EQ(got, std::string("a\0\x48", 3));
}

}  // namespace
}  // namespace morvane
