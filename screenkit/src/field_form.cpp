/*
 * Runs a form of several text fields: ReadFormKeys sends each key to the active field or, for Up
 * and Down, through MoveTo to a neighbouring one. The active index decides both which field is
 * edited and which label is highlighted. A form needs at least one field and a label for each.
 */
#include "screenkit/field_form.h"

#include "core/cp437.h"
#include "platform/console.h"
#include "screenkit/screen_colours.h"

namespace morvane {
namespace {

void DrawLabel(const FieldForm& form, int index) {
  const auto i = static_cast<std::size_t>(index);
  TextBackground(colour::Black);
  TextColor(index == form.active ? kHighlightColour : kItemColour);
  GotoXY(1, form.fields[i].row);
  Write(form.labels[i]);
}

// The active index changes before the labels are drawn, since DrawLabel takes the colour from it.
// Writing labels moves the cursor, so it is placed in the new field last.
void MoveTo(FieldForm& form, int index) {
  const int left = form.active;
  form.active = index;
  DrawLabel(form, left);
  DrawLabel(form, index);
  PlaceFieldCursor(form.fields[static_cast<std::size_t>(index)]);
}

}  // namespace

void DrawFormLabels(const FieldForm& form) {
  for (int i = 0; i < static_cast<int>(form.fields.size()); ++i) DrawLabel(form, i);
}

void DrawFormLegend() {
  TextColor(kLegendColour);
  GotoXY(1, 23);
  Write("[↑], [↓]: Eingabezeile anwählen\r\n[Enter]:  Bestätigen\r\n[Esc]:    zurück"_cp);
}

bool ReadFormKeys(FieldForm& form) {
  const int last = static_cast<int>(form.fields.size()) - 1;
  for (;;) {
    TextField& field = form.fields[static_cast<std::size_t>(form.active)];
    const KeyEvent k = ReadKeyEvent();
    // Tested before the key codes, so a pasted Enter or Esc cannot end the form.
    if (k.IsPasted()) {
      TypeIntoField(field, k.pasted);
      continue;
    }
    if (k.extended) {
      if (k.code == key::Up && form.active > 0) MoveTo(form, form.active - 1);
      if (k.code == key::Down && form.active < last) MoveTo(form, form.active + 1);
      continue;
    }
    switch (k.code) {
      case key::Backspace: FieldBackspace(field); break;
      case key::Enter: return true;
      case key::Esc: return false;
      default: TypeIntoField(field, k.code); break;
    }
  }
}

}  // namespace morvane
