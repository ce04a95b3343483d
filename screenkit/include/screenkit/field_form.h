#pragma once
// Text fields one below the other, each with its label in column 1 of its row; the label of the
// field being typed into is highlighted, Up and Down move between the fields.
#include <string>
#include <vector>

#include "screenkit/text_field.h"

namespace morvane {

struct FieldForm {
  std::vector<std::string> labels;  // code page 437, one per field
  std::vector<TextField> fields;
  int active = 0;
};

void DrawFormLabels(const FieldForm& form);
// The keys of a form of several fields, from row 23 on.
void DrawFormLegend();

// Reads keys into the active field until Enter (true) or Esc (false): Up and Down move to the
// field above or below, Backspace and the characters the field takes edit it, pasted characters
// are typed, other keys are dropped. The cursor must stand where PlaceFieldCursor put it in the active field.
bool ReadFormKeys(FieldForm& form);

}  // namespace morvane
