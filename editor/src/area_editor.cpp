/*
 * Runs nested loops around one grid that RunAreaEditor holds. The outer loop picks an area and
 * reads or creates its grid; EditArea draws it and hands it to EditCells, and the key that ends
 * EditCells decides whether the walls are shaped, the grid goes back for saving or the changes are
 * lost. Key presses touch only the grid in memory and the screen: storage is written after
 * EditArea has returned true.
 */
#include "editor/area_editor.h"

#include "core/cp437.h"
#include "editor/area_rules.h"
#include "editor/choose_area.h"
#include "platform/colours.h"
#include "platform/console.h"
#include "rules/moves.h"
#include "screenkit/draw_area.h"
#include "screenkit/message_box.h"
#include "storage/end_on_failure.h"
#include "storage/world_file.h"

namespace morvane {
namespace {

// Sets no background of its own, so LegendTitle has to run first, as it does in both legends.
void LegendItem(int row, const char* text, bool current) {
  TextColor(current ? colour::LightBlue : colour::Black);
  GotoXY(31, row);
  Write(Cp437(text));
}

void LegendTitle(int row, const char* text) {
  TextBackground(colour::LightGray);
  TextColor(colour::LightGreen);
  GotoXY(31, row);
  Write(Cp437(text));
}

void KeyHelp() {
  TextBackground(colour::LightGray);
  TextColor(colour::Black);
  struct Text {
    int column, row;
    const char* text;
  };
  static constexpr Text kHelp[] = {
      {31, 16, "F1: Level"}, {35, 17, "neu-"},      {32, 18, "schreiben"}, {31, 20, "F2: exit"},
      {33, 21, "and save"},  {31, 23, "Esc: exit"}, {34, 24, "without"},   {36, 25, "save"},
  };
  for (const Text& t : kHelp) {
    GotoXY(t.column, t.row);
    Write(t.text);
  }
}

}  // namespace

void KindLegend(int currentKind) {
  LegendTitle(3, "Zelle:");
  LegendItem(4, "1: stabil", currentKind == kind::Stable);
  LegendItem(5, "2:instabil", currentKind == kind::Unstable);
  LegendItem(6, "3: Lava", currentKind == kind::Lava);
  LegendItem(7, "4: Ziel", currentKind == kind::Target);
}

void TerrainLegend(int currentTerrain) {
  LegendTitle(9, "Gelände:");
  LegendItem(10, "A: Start", currentTerrain == terrain::Start);
  LegendItem(11, "B: Kiste", currentTerrain == terrain::Box);
  LegendItem(12, "C:begehbar", currentTerrain == terrain::Floor);
  LegendItem(13, "D: Wand", currentTerrain == terrain::Wall);
}

EditExit EditCells(AreaGrid& grid, std::uint8_t& x, std::uint8_t& y) {
  // Local to the call, so after F1 or a refused save the brush is stable floor again.
  Brush brush;
  KindLegend(brush.kind);
  TerrainLegend(brush.terrain);
  for (;;) {
    GotoXY(x, y);
    const KeyEvent k = ReadCommandKeyEvent();
    if (k.extended) {
      switch (k.code) {
        case key::F1: return EditExit::Rewrite;
        case key::F2: return EditExit::Save;
        case key::Up:
          // The limits in these four cases keep x and y inside the field, as grid.At requires; at
          // an edge the cursor just stays.
          if (y > 1) --y;
          break;
        case key::Down:
          if (y < kAreaRows) ++y;
          break;
        case key::Left:
          if (x > 1) --x;
          break;
        case key::Right:
          if (x < kAreaColumns) ++x;
          break;
        default: break;
      }
    } else if (k.code == key::Esc) {
      return EditExit::Drop;
    } else if (k.code == ' ') {
      // Nothing is judged here: a second start cell, for example, is accepted and only counted
      // when F2 is pressed.
      grid.At(x, y) = BrushCode(brush);
      DrawCell(x, y, grid.At(x, y));
    } else {
      const BrushChange change = ApplyBrushKey(brush, k.code);
      if (change.kind) KindLegend(brush.kind);
      if (change.terrain) TerrainLegend(brush.terrain);
    }
  }
}

bool EditArea(AreaGrid& grid, std::uint8_t number, std::uint8_t& x, std::uint8_t& y) {
  SetCursorShape(CursorShown);
  EditExit exit;
  do {
    DrawArea(grid, number);
    // Without a start cell, x and y keep what the caller passed or where the last round left them.
    if (const StartCell start = FindStart(grid); start.found) {
      x = start.column;  // the cursor starts on the start cell
      y = start.row;
    }
    KeyHelp();
    exit = EditCells(grid, x, y);
    // Leaves before the walls are shaped. The edits are still in the grid, but false tells the
    // caller not to write it.
    if (exit == EditExit::Drop) break;
    // Done for F1 and F2 alike, so a saved grid has its walls shaped; the counts matter only for
    // F2.
    const RewriteCounts counts = RewriteArea(grid);
    if (exit == EditExit::Save && !IsPlayable(counts)) {
      SetCursorShape(CursorHidden);
      ShowInvalidArea();
      SetCursorShape(CursorShown);
      // Turns the refused save into another round, whose DrawArea shows the shaped walls.
      exit = EditExit::Rewrite;
    }
  } while (exit == EditExit::Rewrite);
  SetCursorShape(CursorHidden);
  return exit == EditExit::Save;
}

void RunAreaEditor() {
  for (;;) {
    // Read again on every round, so that an area just appended can be chosen.
    const std::uint8_t count = EndOnFailure(AreaCount());
    EditorStartScreen(count);
    const AreaChoice choice = ChooseArea(count);
    if (choice.result == ChooseResult::Leave) return;
    const bool isNew = choice.result == ChooseResult::NewArea;
    AreaGrid grid = isNew ? NewAreaGrid() : EndOnFailure(ReadArea(choice.number));
    std::uint8_t number = choice.number;
    // An area without a start cell is edited from the top-left corner.
    std::uint8_t x = 1;
    std::uint8_t y = 1;
    // Comes round again only when the world turned out to be full, with the same grid and the
    // cursor position kept.
    while (EditArea(grid, number, x, y)) {
      if (!isNew) {
        EndOnFailure(WriteArea(number, grid));
        break;
      }
      // The world may have grown while the area was edited (the importer, another instance): the
      // new area goes behind its last area as it is now.
      const FileResult<std::uint8_t> appended = AppendArea(grid);
      if (appended.outcome) {
        number = appended.value;
        break;
      }
      // Any other failure ends here; only the full world goes on to the message and back to
      // editing.
      if (appended.outcome.end != FileEnd::TooManyAreas) EndOnFailure(appended.outcome);
      ShowWorldFull();  // and the area stays open; Esc leaves it
    }
  }
}

}  // namespace morvane
