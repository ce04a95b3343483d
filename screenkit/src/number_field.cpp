/*
 * Draws and edits a whole number in place, with zero shown as an empty field. The value itself
 * fixes the cursor, which sits just after its last digit, so no separate position is stored.
 */
#include "screenkit/number_field.h"

#include <string>

#include "platform/colours.h"
#include "platform/console.h"
#include "screenkit/text_field.h"

namespace morvane {
namespace {

int Digits(int value) { return value == 0 ? 0 : static_cast<int>(std::to_string(value).size()); }

}  // namespace

void DrawNumberField(const NumberField& field) {
  FieldColours();
  GotoXY(field.column, field.row);
  std::string cells = field.value == 0 ? std::string() : std::to_string(field.value);
  cells.resize(kNumberFieldCells, ' ');
  Write(cells);
  TextBackground(colour::Black);
  PlaceNumberCursor(field);
}

void PlaceNumberCursor(const NumberField& field) { GotoXY(field.column + Digits(field.value), field.row); }

bool EditNumberField(NumberField& field, std::uint8_t code) {
  if (code >= '0' && code <= '9') {
    const int next = field.value * 10 + (code - '0');
    // Refuses a leading zero and anything above the limit: with 25 and a limit of 200, typing 7
    // gives 257 and changes nothing.
    if (next == 0 || next > field.limit) return false;
    PlaceNumberCursor(field);
    FieldColours();
    WriteChar(code);
    // Changed only after the echo, because PlaceNumberCursor works from the old digit count.
    field.value = next;
  } else if (code == key::Backspace) {
    if (field.value == 0) return false;
    GotoXY(field.column + Digits(field.value) - 1, field.row);
    FieldColours();
    WriteChar(' ');
    field.value /= 10;
    PlaceNumberCursor(field);
  } else {
    return false;
  }
  TextBackground(colour::Black);
  return true;
}

}  // namespace morvane
