#include <gtest/gtest.h>

#include <string>

#include "core/cp437.h"
#include "editor/area_editor.h"
#include "screenkit/cell_look.h"
#include "testing/headless.h"

namespace morvane {
namespace {

// Which line of a side-panel list is highlighted (LightBlue); 0 when none is.
int HighlightedRow(const Headless& h, int first, int last) {
  int found = 0;
  for (int row = first; row <= last; ++row) {
    if (h.Cell(31, row).fg == 9) {
      if (found != 0) return -1;
      found = row;
    }
  }
  return found;
}
int KindRow(const Headless& h) { return HighlightedRow(h, 4, 7); }       // 4 stabil .. 7 Ziel
int TerrainRow(const Headless& h) { return HighlightedRow(h, 10, 13); }  // 10 Start .. 13 Wand

struct Editing {
  Headless h;
  AreaGrid grid = NewAreaGrid();
  std::uint8_t x = 1, y = 1;
  EditExit exit = EditExit::Drop;
  RunEnd end = RunEnd::Returned;

  void Run() {
    end = RunHeadless([&] { exit = EditCells(grid, x, y); }).end;
  }
};

TEST(EditCells, LegendsShowTheBrush) {
  Editing e;
  e.h.Check([&] {
    const Headless& h = e.h;
    EXPECT_EQ(h.Row(3, 31, 36), "Zelle:");
    EXPECT_EQ(h.Row(4, 31, 39), "1: stabil");
    EXPECT_EQ(h.Row(5, 31, 40), "2:instabil");
    EXPECT_EQ(h.Row(6, 31, 37), "3: Lava");
    EXPECT_EQ(h.Row(7, 31, 37), "4: Ziel");
    EXPECT_EQ(h.Row(9, 31, 38), "Gelände:"_cp);
    EXPECT_EQ(h.Row(10, 31, 38), "A: Start");
    EXPECT_EQ(h.Row(11, 31, 38), "B: Kiste");
    EXPECT_EQ(h.Row(12, 31, 40), "C:begehbar");
    EXPECT_EQ(h.Row(13, 31, 37), "D: Wand");
    EXPECT_EQ(h.Cell(31, 3).fg, 10);
    EXPECT_EQ(h.Cell(31, 9).fg, 10);
    EXPECT_EQ(h.Cell(31, 5).fg, 0);
    EXPECT_EQ(h.Cell(36, 4).bg, 7);
    EXPECT_EQ(KindRow(h), 4);
    EXPECT_EQ(TerrainRow(h), 12);
  });
  // Each step: keys, then the highlighted kind and terrain rows.
  struct Step {
    const char* keys;
    int kindRow, terrainRow;
  };
  const Step steps[] = {
      {"b", 4, 11}, {"3", 6, 12},  // a box on lava is floor on lava
      {"d", 6, 13}, {"4", 7, 12},  // a wall on a target is floor on a target
      {"D", 4, 13},                // a wall brush on a target is stable
      {"a", 4, 10}, {"2", 5, 10}, {"A", 5, 10}, {"4", 7, 12}, {"B", 4, 11}, {"x1", 4, 11}, {"C", 4, 12},
  };
  for (const Step& s : steps) {
    e.h.Keys(s.keys).Check([&e, s] {
      EXPECT_EQ(KindRow(e.h), s.kindRow) << "after " << s.keys;
      EXPECT_EQ(TerrainRow(e.h), s.terrainRow) << "after " << s.keys;
    });
  }
  e.h.Esc();
  e.Run();
  EXPECT_EQ(e.end, RunEnd::Returned);
  EXPECT_EQ(e.exit, EditExit::Drop);
}

TEST(EditCells, SpacePlacesTheBrush) {
  Editing e;
  e.h.Keys(" ")
      .Right()
      .Keys("2a ")
      .Right()
      .Keys("b ")
      .Right()
      .Keys("4 ")
      .Right()
      .Keys("3d ")
      .Right()
      .Keys("2 ")
      .Down()
      .Keys("c ");
  e.h.F(2);
  e.Run();
  EXPECT_EQ(e.exit, EditExit::Save);
  EXPECT_EQ(e.grid.At(1, 1), 31);
  EXPECT_EQ(e.grid.At(2, 1), 12);
  EXPECT_EQ(e.grid.At(3, 1), 22);
  EXPECT_EQ(e.grid.At(4, 1), 34);
  EXPECT_EQ(e.grid.At(5, 1), 153);
  EXPECT_EQ(e.grid.At(6, 1), 152);
  EXPECT_EQ(e.grid.At(6, 2), 32);
  EXPECT_EQ(e.grid.At(7, 1), 33);  // untouched
  EXPECT_EQ(e.x, 6);
  EXPECT_EQ(e.y, 2);
}

TEST(EditCells, TheCursorStaysInTheField) {
  Editing e;
  auto at = [&e](int x, int y) {
    return [&e, x, y] {
      EXPECT_EQ(e.h.CursorColumn(), x);
      EXPECT_EQ(e.h.CursorRow(), y);
    };
  };
  e.h.Check(at(1, 1)).Up().Left().Check(at(1, 1)).Right().Down().Check(at(2, 2));
  for (int i = 0; i < 40; ++i) e.h.Right().Down();
  e.h.Check(at(30, 25)).Ext(key::Home).Key(0).Key(key::F10).Check(at(30, 25)).Left().Up().Check(at(29, 24));
  e.h.F(1);
  e.Run();
  EXPECT_EQ(e.exit, EditExit::Rewrite);
  EXPECT_EQ(e.x, 29);
  EXPECT_EQ(e.y, 24);
}

// Alt+1 and Alt+2 as an xterm inside a multiplexer sends them ("±", "²") are F1 and F2; a
// paste changes neither the brush nor a cell.
TEST(EditCells, PlusMinusAndSuperscriptTwoAreF1AndF2AndAPasteDoesNothing) {
  const struct {
    std::uint8_t code;
    EditExit exit;
  } cases[] = {{0xF1, EditExit::Rewrite}, {0xFD, EditExit::Save}};
  for (const auto& c : cases) {
    Editing e;
    e.h.Paste("4d ").Key(c.code);
    e.Run();
    EXPECT_EQ(e.end, RunEnd::Returned);
    EXPECT_EQ(e.exit, c.exit);
    EXPECT_EQ(e.grid, NewAreaGrid());
    EXPECT_EQ(KindRow(e.h), 4);
    EXPECT_EQ(TerrainRow(e.h), 12);
  }
}

TEST(EditArea, F1ShapesWallsAndStartsTheBrushAgain) {
  Headless h;
  AreaGrid grid = NewAreaGrid();
  std::uint8_t x = 1, y = 1;
  bool saved = true;
  // Three walls in a row, then F1; the brush is back to stable floor afterwards.
  h.Right().Keys("d ").Right().Keys(" ").Right().Keys(" 4").F(1);
  h.Check([&] {
    EXPECT_EQ(grid.At(2, 1), 131);
    EXPECT_EQ(grid.At(3, 1), 131);
    EXPECT_EQ(grid.At(4, 1), 131);
    EXPECT_EQ(KindRow(h), 4);
    EXPECT_EQ(TerrainRow(h), 12);
    EXPECT_TRUE(h.CursorVisible());
    EXPECT_EQ(h.Row(16, 31, 39), "F1: Level");
    EXPECT_EQ(h.Row(17, 35, 38), "neu-");
    EXPECT_EQ(h.Row(18, 32, 40), "schreiben");
    EXPECT_EQ(h.Row(20, 31, 38), "F2: exit");
    EXPECT_EQ(h.Row(21, 33, 40), "and save");
    EXPECT_EQ(h.Row(23, 31, 39), "Esc: exit");
    EXPECT_EQ(h.Row(24, 34, 40), "without");
    EXPECT_EQ(h.Row(25, 36, 39), "save");
    EXPECT_EQ(h.Cell(31, 16).fg, 0);
    EXPECT_EQ(h.Cell(31, 16).bg, 7);
  });
  h.Esc();
  EXPECT_EQ(RunHeadless([&] { saved = EditArea(grid, 4, x, y); }).end, RunEnd::Returned);
  EXPECT_FALSE(saved);
  EXPECT_FALSE(h.CursorVisible());
}

TEST(EditArea, F2SavesOnlyAPlayableArea) {
  Headless h;
  AreaGrid grid = NewAreaGrid();
  std::uint8_t x = 1, y = 1;
  bool saved = false;
  // The new area has no box: F2 is refused, and editing goes on. The Enter is for the message;
  // the editor itself ignores it.
  h.F(2).Enter();
  // Start on the cursor's cell, two boxes and one target: refused again.
  h.Keys("c ").Right().Keys("b ").Right().Keys("4 ").Right().Keys("1d ").Down().Keys(" ");
  h.Right().Keys("b ").Up().Keys("a ").F(2).Enter();
  h.Check([&] {
    EXPECT_EQ(grid.At(4, 1), 51);  // the rewrite stays in the grid
    EXPECT_EQ(grid.At(4, 2), 51);
    EXPECT_EQ(h.CursorColumn(), 5);
    EXPECT_EQ(h.CursorRow(), 1);
  });
  h.Down().Keys("c ").F(2);
  EXPECT_EQ(RunHeadless([&] { saved = EditArea(grid, 4, x, y); }).end, RunEnd::Returned);
  EXPECT_TRUE(saved);
  EXPECT_FALSE(h.CursorVisible());
  AreaGrid expected = NewAreaGrid();
  expected.At(1, 1) = 31;
  expected.At(2, 1) = 21;
  expected.At(3, 1) = 34;
  expected.At(4, 1) = 51;
  expected.At(4, 2) = 51;
  expected.At(5, 1) = 11;
  expected.At(5, 2) = 31;
  EXPECT_EQ(grid, expected);
}

TEST(EditArea, PlacedCellsLookAsDrawnAndNewWallsAreShapedByF1) {
  Headless h;
  AreaGrid grid = NewAreaGrid();
  for (int x = 5; x <= 7; ++x) grid.At(x, 5) = 131;  // ═══
  std::uint8_t x = 9, y = 9;
  for (int i = 0; i < 7; ++i) h.Right();
  for (int i = 0; i < 4; ++i) h.Down();
  h.Keys("d ").Check([&] {
    EXPECT_EQ(h.Cell(8, 5).glyph, 'O');
    EXPECT_EQ(h.Cell(8, 5).fg, 15);
    EXPECT_EQ(h.Cell(8, 5).bg, 0);
    EXPECT_EQ(h.Cell(7, 5).glyph, 0xCD);  // the old wall keeps its look
  });
  h.Down().Keys("2b ").Check([&] {
    EXPECT_EQ(h.Cell(8, 6).glyph, 0xFE);
    EXPECT_EQ(h.Cell(8, 6).fg, 5);
    EXPECT_EQ(h.Cell(8, 6).bg, 6);
  });
  h.F(1).Check([&] {
    EXPECT_EQ(h.Cell(8, 5).glyph, 0xCD);
    EXPECT_EQ(h.Cell(5, 5).glyph, 0xCD);
    EXPECT_EQ(h.CursorColumn(), 1);  // back on the start
    EXPECT_EQ(h.CursorRow(), 1);
  });
  h.Esc();
  EXPECT_EQ(RunHeadless([&] { EditArea(grid, 1, x, y); }).end, RunEnd::Returned);
  EXPECT_EQ(x, 1);
  EXPECT_EQ(y, 1);
}

// In the symbols mode the editor shows the area and every placed cell as the game does.
TEST(EditArea, SymbolsModeShowsTheMarksOfThePlayScreen) {
  SetCellSymbols(CellSymbols::On);
  Headless h;
  AreaGrid grid = NewAreaGrid();
  std::uint8_t x = 1, y = 1;
  h.Check([&] {
    EXPECT_EQ(h.Cell(1, 1).glyph, 0x01);
    EXPECT_EQ(h.Cell(2, 1).glyph, 0xF7);  // ≈ lava
    EXPECT_EQ(h.Cell(30, 25).glyph, 0xF7);
  });
  h.Right().Keys("2b ").Right().Keys("4 ").Right().Keys("1c ").Check([&] {
    EXPECT_EQ(h.Cell(2, 1), (ScreenCell{0xDC, 5, 6, false}));   // ▄ a box on unstable ground
    EXPECT_EQ(h.Cell(3, 1), (ScreenCell{0xF9, 15, 2, false}));  // ∙ a target
    EXPECT_EQ(h.Cell(4, 1).glyph, ' ');                         // stable floor stays blank
    EXPECT_EQ(h.Cell(4, 1).bg, 0);
  });
  h.Esc();
  EXPECT_EQ(RunHeadless([&] { EditArea(grid, 1, x, y); }).end, RunEnd::Returned);
  SetCellSymbols(CellSymbols::Auto);
}

}  // namespace
}  // namespace morvane
