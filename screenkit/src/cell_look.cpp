/*
 * Turns a terrain and a ground kind into a glyph and colours, and writes the result to the
 * console. LookOf only computes: it asks once whether symbols are shown, then takes the background
 * from the ground and the glyph and text colour from the terrain. PutCell puts such a look on the
 * screen, skipping a colour marked kKeep.
 */
#include "screenkit/cell_look.h"

#include "platform/colours.h"
#include "platform/console.h"

namespace morvane {
namespace {

CellSymbols gSymbols = CellSymbols::Auto;

constexpr std::uint8_t kPlayer = 0x01, kPlayerWithBox = 0x02, kBox = 0xFE, kUnknownGlyph = '?';
// Wall glyphs by terrain 4..15.
constexpr std::uint8_t kWallGlyphs[] = {0xB9, 0xBA, 0xBB, 0xBC, 0xC8, 0xC9, 0xCA, 0xCB, 0xCC, 0xCD, 0xCE, 'O'};

std::uint8_t GroundGlyph(int groundKind, bool symbols) {
  if (!symbols) return ' ';
  switch (groundKind) {
    case kind::Unstable: return mark::Unstable;
    case kind::Lava: return mark::Lava;
    case kind::Target: return mark::Target;
    default: return ' ';
  }
}

// Lava has no box glyph of its own: a box there gets the plain one, as on stable or unknown
// ground.
std::uint8_t BoxGlyph(int groundKind, bool symbols) {
  if (!symbols) return kBox;
  switch (groundKind) {
    case kind::Unstable: return mark::BoxOnUnstable;
    case kind::Target: return mark::BoxOnTarget;
    default: return kBox;
  }
}

}  // namespace

void SetCellSymbols(CellSymbols setting) { gSymbols = setting; }

bool CellSymbolsShown() {
  switch (gSymbols) {
    case CellSymbols::On: return true;
    case CellSymbols::Off: return false;
    // Auto is worked out again at each call, so it follows the console's current colour count.
    default: return ConsoleColours() < 8;
  }
}

CellLook LookOf(int terrainValue, int groundKind) {
  const bool symbols = CellSymbolsShown();
  CellLook look;
  // kKeep is passed through here because GroundBackground would turn it into LightGray.
  look.background = groundKind == CellLook::kKeep ? CellLook::kKeep : GroundBackground(groundKind);
  switch (terrainValue) {
    case terrain::Start:
    case terrain::StartWithBox:
      look.glyph = terrainValue == terrain::Start ? kPlayer : kPlayerWithBox;
      look.text = colour::LightBlue;
      break;
    case terrain::Box:
      look.glyph = BoxGlyph(groundKind, symbols);
      look.text = colour::Magenta;
      break;
    case terrain::Floor:
      look.glyph = GroundGlyph(groundKind, symbols);
      // A blank leaves the text colour at kKeep; a visible ground glyph needs one.
      if (look.glyph != ' ') look.text = colour::White;
      break;
    default:
      // A code no writer stores still takes exactly one column.
      look.glyph = IsWallTerrain(terrainValue) ? kWallGlyphs[terrainValue - terrain::WallFirst] : kUnknownGlyph;
      look.text = colour::White;
      break;
  }
  return look;
}

void PutCell(const CellLook& look) {
  if (look.background != CellLook::kKeep) TextBackground(look.background);
  if (look.text != CellLook::kKeep) TextColor(look.text);
  WriteChar(look.glyph);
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

}  // namespace morvane
