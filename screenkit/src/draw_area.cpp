#include "screenkit/draw_area.h"

#include "platform/colours.h"
#include "platform/console.h"

namespace morvane {
namespace {

constexpr int kWallColour = 15;
constexpr int kStartColour = 9;
constexpr int kBoxColour = 5;
constexpr std::uint8_t kUnknownGlyph = '?';

// Wall glyphs by terrain 4..15.
constexpr std::uint8_t kWallGlyphs[] = {0xB9, 0xBA, 0xBB, 0xBC, 0xC8, 0xC9, 0xCA, 0xCB, 0xCC, 0xCD, 0xCE, 'O'};

// Writes the glyph of one cell at the cursor. The text colour is White before and after.
void WriteCellGlyph(CellCode code) {
  TextBackground(GroundBackground(KindOf(code)));
  int terrainValue = TerrainOf(code);
  switch (terrainValue) {
    case terrain::Start:
    case terrain::StartWithBox:
      TextColor(kStartColour);
      WriteChar(terrainValue == terrain::Start ? 0x01 : 0x02);
      TextColor(kWallColour);
      return;
    case terrain::Box:
      TextColor(kBoxColour);
      WriteChar(0xFE);
      TextColor(kWallColour);
      return;
    case terrain::Floor:
      WriteChar(' ');
      return;
    default:
      // A code no writer stores still takes exactly one column.
      WriteChar(IsWallTerrain(terrainValue) ? kWallGlyphs[terrainValue - terrain::WallFirst] : kUnknownGlyph);
      return;
  }
}

}  // namespace

void DrawArea(const AreaGrid& grid, std::uint8_t areaNumber, std::uint8_t& startColumn, std::uint8_t& startRow,
              bool& holdsBox) {
  TextBackground(7);
  ClrScr();
  TextColor(0);
  GotoXY(31, 1);
  Write("Area ");
  WriteNumber(areaNumber);
  TextColor(kWallColour);
  for (int y = 1; y <= kAreaRows; ++y) {
    GotoXY(1, y);
    for (int x = 1; x <= kAreaColumns; ++x) {
      CellCode code = grid.At(x, y);
      WriteCellGlyph(code);
      int terrainValue = TerrainOf(code);
      if (terrainValue == terrain::Start || terrainValue == terrain::StartWithBox) {
        startColumn = static_cast<std::uint8_t>(x);
        startRow = static_cast<std::uint8_t>(y);
        holdsBox = terrainValue == terrain::StartWithBox;
      }
    }
  }
}

int GroundBackground(int kindValue) {
  switch (kindValue) {
    case kind::Stable: return colour::Black;
    case kind::Unstable: return colour::Brown;
    case kind::Lava: return colour::Red;
    case kind::Target: return colour::Green;
    default: return colour::LightGray;
  }
}

void DrawCell(int x, int y, CellCode code) {
  GotoXY(x, y);
  TextColor(kWallColour);
  WriteCellGlyph(code);
}

}  // namespace morvane
