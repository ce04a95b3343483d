#pragma once
// How a cell of the play field looks: its glyph and colours. Every drawing of a cell (a whole
// area, one move, the editor's brush) asks here, so a cell looks the same whoever draws it.
#include <cstdint>

#include "core/cell_code.h"

namespace morvane {

// The symbols mode draws the ground kinds that matter in play, and a box on them, with glyphs of
// their own on top of the usual colours, so that no colour is needed to tell them apart. Auto:
// on when the console shows fewer than 8 colours.
enum class CellSymbols : std::uint8_t { Auto, On, Off };
void SetCellSymbols(CellSymbols setting);
bool CellSymbolsShown();

// The glyphs of the symbols mode (code page 437). Stable floor stays blank.
namespace mark {
constexpr std::uint8_t Unstable = 0xB0;       // ░
constexpr std::uint8_t Lava = 0xF7;           // ≈
constexpr std::uint8_t Target = 0xF9;         // ∙
constexpr std::uint8_t BoxOnTarget = 0xFB;    // √
constexpr std::uint8_t BoxOnUnstable = 0xDC;  // ▄
}  // namespace mark

struct CellLook {
  static constexpr int kKeep = -1;  // the colour as last set
  std::uint8_t glyph = ' ';
  int text = kKeep;  // a blank's text colour is not seen and stays as it is
  int background = kKeep;
  friend bool operator==(const CellLook&, const CellLook&) = default;
};

// What stands on a cell, by terrain (a start shows the player with empty hands, StartWithBox the
// player holding a box; then box, floor, the wall pieces), over ground of kind `groundKind`;
// CellLook::kKeep as the kind: not known, the background stays as last set.
CellLook LookOf(int terrainValue, int groundKind);
inline CellLook LookOf(CellCode code) { return LookOf(TerrainOf(code), KindOf(code)); }

// Sets the look's colours and writes its glyph at the cursor.
void PutCell(const CellLook& look);

// The background colour that shows a ground kind: stable Black, unstable Brown, lava Red, target
// Green; a kind no writer stores shows LightGray.
int GroundBackground(int kindValue);

}  // namespace morvane
