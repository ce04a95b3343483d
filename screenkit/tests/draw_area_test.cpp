/*
 * Draws areas on a headless screen and reads the cells back to check glyph, text colour and
 * background. An area fills columns 1 to 30 of all 25 rows, with a label panel in columns 31 to
 * 40. In the tables here the last decimal digit of a code picks the background (1 gives 0, 2 gives
 * 6, 3 gives 4, 4 gives 2) and the rest picks what stands on it. A Headless must exist before the
 * drawing, as it holds the screen that the expectations read.
 */
#include "screenkit/draw_area.h"

#include <gtest/gtest.h>

#include <iterator>

#include "core/cp437.h"
#include "platform/console.h"
#include "screenkit/cell_look.h"
#include "testing/headless.h"

namespace morvane {
namespace {

AreaGrid Filled(CellCode code) {
  AreaGrid grid;
  grid.cells.fill(code);
  return grid;
}

void Draw(const AreaGrid& grid, std::uint8_t area = 1) { DrawArea(grid, area); }

void ExpectCell(const Headless& h, int x, int y, std::uint8_t glyph, int fg, int bg) {
  const ScreenCell& cell = h.Cell(x, y);
  EXPECT_EQ(cell.glyph, glyph) << x << "," << y;
  EXPECT_EQ(cell.fg, fg) << x << "," << y;
  EXPECT_EQ(cell.bg, bg) << x << "," << y;
  EXPECT_FALSE(cell.blink);
}

TEST(DrawArea, NewAreaIsARedFieldWithTheStartTopLeft) {
  Headless h;
  AreaGrid grid = Filled(33);
  // Code 12 puts a start on ground 2, so its background is 6 while the field around it, code 33,
  // has 4.
  grid.At(1, 1) = 12;
  Draw(grid, 7);  // the start found there: rules/tests/moves_test.cpp
  ExpectCell(h, 1, 1, 0x01, 9, 6);
  ExpectCell(h, 2, 1, ' ', 15, 4);
  ExpectCell(h, 30, 25, ' ', 15, 4);
  // The side panel: the label in Black on LightGray, the rest cleared in LightGray.
  EXPECT_EQ(h.Row(1, 31, 40), "Area 7    ");
  ExpectCell(h, 31, 1, 'A', 0, 7);
  ExpectCell(h, 36, 1, '7', 0, 7);
  ExpectCell(h, 35, 25, ' ', 7, 7);
  EXPECT_EQ(Screen().fg, 15);
}

TEST(DrawArea, GridIsStoredColumnByColumn) {
  Headless h;
  AreaGrid grid = Filled(31);
  // Index 24 is the foot of column 1 and 25 the head of column 2: the index is (x - 1) * 25 + (y -
  // 1), so 749 is column 30, row 25.
  grid.cells[0] = 21;
  grid.cells[24] = 22;
  grid.cells[25] = 34;
  grid.cells[749] = 24;
  Draw(grid);
  ExpectCell(h, 1, 1, 0xFE, 5, 0);
  ExpectCell(h, 1, 25, 0xFE, 5, 6);
  ExpectCell(h, 2, 1, ' ', 15, 2);
  ExpectCell(h, 30, 25, 0xFE, 5, 2);
  ExpectCell(h, 2, 2, ' ', 15, 0);
}

TEST(DrawArea, EveryTerrainAndKind) {
  struct Case {
    CellCode code;
    std::uint8_t glyph;
    int fg, bg;
  } cases[] = {
      {11, 0x01, 9, 0},   {21, 0xFE, 5, 0},   {22, 0xFE, 5, 6},   {24, 0xFE, 5, 2},   {31, ' ', 15, 0},
      {32, ' ', 15, 6},   {33, ' ', 15, 4},   {34, ' ', 15, 2},   {41, 0xB9, 15, 0},  {52, 0xBA, 15, 6},
      {63, 0xBB, 15, 4},  {71, 0xBC, 15, 0},  {81, 0xC8, 15, 0},  {91, 0xC9, 15, 0},  {101, 0xCA, 15, 0},
      {111, 0xCB, 15, 0}, {121, 0xCC, 15, 0}, {131, 0xCD, 15, 0}, {141, 0xCE, 15, 0}, {153, 'O', 15, 4},
      {161, 0x02, 9, 0},  {164, 0x02, 9, 2},
  };
  for (const Case& c : cases) {
    // A new screen for each case, so no cell can pass on what an earlier case drew.
    Headless h;
    AreaGrid grid = Filled(31);
    grid.At(5, 3) = c.code;
    Draw(grid);
    SCOPED_TRACE(static_cast<int>(c.code));
    ExpectCell(h, 5, 3, c.glyph, c.fg, c.bg);
    // The neighbour must still be plain floor, untouched by the glyph beside it.
    ExpectCell(h, 6, 3, ' ', 15, 0);
  }
}

TEST(DrawArea, CodesOutsideTheTablesKeepEveryCellInItsColumn) {
  Headless h;
  AreaGrid grid = Filled(31);
  const CellCode odd[] = {0, 5, 30, 39, 175, 255};
  for (int i = 0; i < 6; ++i) grid.At(2 * i + 1, 4) = odd[i];
  // Boxes stand between the odd codes as markers: a code that printed no glyph, or two, could push
  // its neighbours out of their columns.
  for (int i = 0; i < 6; ++i) grid.At(2 * i + 2, 4) = 21;
  Draw(grid);
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(static_cast<int>(odd[i]));
    ExpectCell(h, 2 * i + 2, 4, 0xFE, 5, 0);
    EXPECT_NE(h.Cell(2 * i + 1, 4).glyph, 0xFE);
  }
  ExpectCell(h, 1, 4, '?', 15, 7);  // no terrain, no kind
  ExpectCell(h, 5, 4, ' ', 15, 7);  // floor of an unknown kind
  ExpectCell(h, 31, 4, ' ', 7, 7);  // nothing spilled into the panel
}

// Of several starts only the last in drawing order is the player's (rules/tests/moves_test.cpp);
// the others stay drawn.
TEST(DrawArea, DrawsEveryStartCell) {
  Headless h;
  AreaGrid grid = Filled(31);
  grid.At(20, 3) = 11;
  grid.At(4, 9) = 12;
  grid.At(2, 9) = 161;
  Draw(grid);
  ExpectCell(h, 20, 3, 0x01, 9, 0);
  ExpectCell(h, 2, 9, 0x02, 9, 0);
  ExpectCell(h, 4, 9, 0x01, 9, 6);
}

TEST(DrawArea, LabelOfAreaTwoHundredFiftyFiveEndsInColumn38) {
  Headless h;
  Draw(Filled(31), 255);
  EXPECT_EQ(h.Row(1, 31, 40), "Area 255  ");
  // The five characters of "Area " from column 31 and three digits end in column 38.
  EXPECT_EQ(h.Cell(38, 1).glyph, '5');
}

TEST(DrawCell, DrawsOneCellAndLeavesTheRest) {
  Headless h;
  Draw(Filled(31));
  DrawCell(30, 25, 24);
  DrawCell(7, 2, 153);
  // If drawing the last cell scrolled the area, this box would be on row 24.
  ExpectCell(h, 30, 25, 0xFE, 5, 2);
  ExpectCell(h, 7, 2, 'O', 15, 4);
  ExpectCell(h, 8, 2, ' ', 15, 0);
  EXPECT_EQ(h.Row(1, 1, 30), std::string(30, ' '));  // no scroll from the last area cell
  EXPECT_EQ(h.Row(1, 31, 36), "Area 1");
}

// The symbols setting for one test; the default (Auto) comes back at its end.
struct SymbolsSetting {
  // The setting outlives a test, so the destructor resets it even when the test leaves early.
  explicit SymbolsSetting(CellSymbols setting) { SetCellSymbols(setting); }
  ~SymbolsSetting() { SetCellSymbols(CellSymbols::Auto); }
};

// Every ground kind bare, under a box, under the player and under a wall, with each cell's glyph in
// the normal mode and in the symbols mode, its text colour (for a blank: White, as DrawArea leaves
// it) and its background.
struct LookCase {
  CellCode code;
  std::uint8_t normal, symbols;
  int fg, bg;
};
constexpr LookCase kLooks[] = {
    {31, ' ', ' ', 15, 0},    {32, ' ', 0xB0, 15, 6},  {33, ' ', 0xF7, 15, 4},  {34, ' ', 0xF9, 15, 2},
    {21, 0xFE, 0xFE, 5, 0},   {22, 0xFE, 0xDC, 5, 6},  {23, 0xFE, 0xFE, 5, 4},  {24, 0xFE, 0xFB, 5, 2},
    {11, 0x01, 0x01, 9, 0},   {12, 0x01, 0x01, 9, 6},  {161, 0x02, 0x02, 9, 0}, {164, 0x02, 0x02, 9, 2},
    {131, 0xCD, 0xCD, 15, 0}, {52, 0xBA, 0xBA, 15, 6}, {153, 'O', 'O', 15, 4},  {30, ' ', ' ', 15, 7},
};
constexpr int kLookCount = static_cast<int>(std::size(kLooks));

// Walks the 16 looks along the rows. A row has 30 cells, so each one starts 14 looks further on
// than the row above, and different looks meet in each column. The 750 cells show every look at
// least 46 times.
const LookCase& LookAt(int x, int y) { return kLooks[((y - 1) * kAreaColumns + (x - 1)) % kLookCount]; }

TEST(DrawArea, EveryGroundWithAndWithoutBoxesInBothModes) {
  AreaGrid grid;
  for (int y = 1; y <= kAreaRows; ++y) {
    for (int x = 1; x <= kAreaColumns; ++x) grid.At(x, y) = LookAt(x, y).code;
  }
  for (const CellSymbols setting : {CellSymbols::Off, CellSymbols::On}) {
    const bool symbols = setting == CellSymbols::On;
    SCOPED_TRACE(symbols ? "symbols" : "normal");
    SymbolsSetting mode(setting);
    Headless h;
    Draw(grid);
    for (int y = 1; y <= kAreaRows; ++y) {
      for (int x = 1; x <= kAreaColumns; ++x) {
        const LookCase& c = LookAt(x, y);
        SCOPED_TRACE(static_cast<int>(c.code));
        ExpectCell(h, x, y, symbols ? c.symbols : c.normal, c.fg, c.bg);
      }
    }
    EXPECT_EQ(h.Row(1, 31, 36), "Area 1");
    EXPECT_EQ(Screen().fg, 15);
  }
}

TEST(DrawArea, SymbolsByThemselvesOnlyBelowEightColours) {
  // Auto depends on the number of colours, while On and Off win over it: On shows the symbols at
  // 256 colours, Off hides them at 0.
  const struct {
    CellSymbols setting;
    int colours;
    bool shown;
  } cases[] = {
      {CellSymbols::Auto, 0, true},    {CellSymbols::Auto, 2, true}, {CellSymbols::Auto, 8, false},
      {CellSymbols::Auto, 256, false}, {CellSymbols::On, 256, true}, {CellSymbols::Off, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.colours);
    SymbolsSetting mode(c.setting);
    Headless h;
    h.SetColours(c.colours);
    EXPECT_EQ(CellSymbolsShown(), c.shown);
    Draw(Filled(34));
    // Code 34 is blank in normal mode and 0xF9 in symbols mode, so one cell tells which was used.
    EXPECT_EQ(h.Cell(9, 9).glyph, c.shown ? 0xF9 : ' ');
  }
}

TEST(DrawCell, DrawsTheLookOfTheMode) {
  SymbolsSetting mode(CellSymbols::On);
  Headless h;
  Draw(Filled(31));
  DrawCell(3, 4, 33);
  DrawCell(4, 4, 22);
  // An 'O' looks the same in both modes; the two cells before it do not.
  DrawCell(5, 4, 151);
  ExpectCell(h, 3, 4, 0xF7, 15, 4);
  ExpectCell(h, 4, 4, 0xDC, 5, 6);
  ExpectCell(h, 5, 4, 'O', 15, 0);
  EXPECT_EQ(Screen().fg, 15);
}

}  // namespace
}  // namespace morvane
