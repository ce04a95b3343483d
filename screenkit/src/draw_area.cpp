#include "screenkit/draw_area.h"

#include "platform/colours.h"
#include "platform/console.h"
#include "screenkit/cell_look.h"

namespace morvane {
namespace {

// Draws one cell at the cursor. The text colour is White before and after, so that a blank
// (whose look leaves the text colour alone) is White too.
void WriteCell(CellCode code) {
  const CellLook look = LookOf(code);
  PutCell(look);
  if (look.text != CellLook::kKeep && look.text != colour::White) TextColor(colour::White);
}

}  // namespace

void DrawArea(const AreaGrid& grid, std::uint8_t areaNumber) {
  TextBackground(colour::LightGray);
  ClrScr();
  TextColor(colour::Black);
  GotoXY(31, 1);
  Write("Area ");
  WriteNumber(areaNumber);
  TextColor(colour::White);
  for (int y = 1; y <= kAreaRows; ++y) {
    GotoXY(1, y);
    for (int x = 1; x <= kAreaColumns; ++x) WriteCell(grid.At(x, y));
  }
}

void DrawCell(int x, int y, CellCode code) {
  GotoXY(x, y);
  TextColor(colour::White);
  WriteCell(code);
}

}  // namespace morvane
