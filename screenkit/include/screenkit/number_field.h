#pragma once
// The field in which an area number is typed (the area editor's choice, the highscore viewer):
// four cells in the field colours, digits only, no leading zero, no number above a limit.
#include <cstdint>

namespace morvane {

constexpr int kNumberFieldCells = 4;

struct NumberField {
  int column = 1, row = 1;  // the first cell, whole-screen
  int limit = 0;            // the largest number the field takes
  int value = 0;            // 0: empty
};

// The digits of the value and blanks over all cells; the cursor behind the digits.
void DrawNumberField(const NumberField& field);
// The cursor behind the digits.
void PlaceNumberCursor(const NumberField& field);
// A digit is appended when the number stays between 1 and the limit; Backspace clears the last
// digit. Returns whether the field changed; every other code is left alone. Draws in the field
// colours and leaves the background Black, as the screens around the field have it.
bool EditNumberField(NumberField& field, std::uint8_t code);

}  // namespace morvane
