#include "screenkit/name_password_form.h"

#include <array>
#include <string>

#include "core/cp437.h"
#include "platform/console.h"
#include "screenkit/message_box.h"
#include "screenkit/scroll_list.h"
#include "screenkit/text_field.h"
#include "screenkit/screen_colours.h"

namespace morvane {
namespace {

struct Form {
  std::array<std::string, 3> labels;
  std::array<TextField, 3> fields{NameField(23, 4), PasswordField(23, 6), PasswordField(23, 8)};
  int active = 0;
};

void DrawLabel(const Form& form, int index) {
  TextBackground(0);
  TextColor(index == form.active ? kHighlightColour : kItemColour);
  GotoXY(1, form.fields[static_cast<std::size_t>(index)].row);
  Write(form.labels[static_cast<std::size_t>(index)]);
}

void DrawForm(const Form& form, SelectionKind kind) {
  TextBackground(0);
  ClrScr();
  TextColor(kTitleColour);
  GotoXY(1, 1);
  Write(kind == SelectionKind::User ? "   Benutzer erstellen" : "   Welt erstellen");
  for (int i = 0; i < 3; ++i) DrawLabel(form, i);
  TextColor(kLegendColour);
  GotoXY(1, 23);
  Write("[↑], [↓]: Eingabezeile anwählen\r\n[Enter]:  Bestätigen\r\n[Esc]:    zurück"_cp);
  for (const TextField& field : form.fields) DrawField(field);
}

void MoveTo(Form& form, int index) {
  int left = form.active;
  form.active = index;
  DrawLabel(form, left);
  DrawLabel(form, index);
  PlaceFieldCursor(form.fields[static_cast<std::size_t>(index)]);
}

}  // namespace

NewNameAndPassword NameAndPasswordForm(SelectionKind kind, NameList& taken) {
  const bool forUser = kind == SelectionKind::User;
  Form form;
  form.labels = {forUser ? "Benutzername:" : "Weltname:", "Passwort:", "Passwort wiederholen:"};
  TextField& name = form.fields[0];
  TextField& password = form.fields[1];
  TextField& repetition = form.fields[2];

  for (;;) {
    password.text.clear();
    repetition.text.clear();
    form.active = 0;
    DrawForm(form, kind);
    PlaceFieldCursor(name);
    SetCursorShape(CursorShown);

    for (bool reading = true; reading;) {
      TextField& field = form.fields[static_cast<std::size_t>(form.active)];
      std::uint8_t code = ReadKey();
      switch (code) {
        case 0: {
          std::uint8_t scan = ReadKey();
          if (scan == key::Up && form.active > 0) MoveTo(form, form.active - 1);
          if (scan == key::Down && form.active < 2) MoveTo(form, form.active + 1);
          break;
        }
        case key::Backspace:
          FieldBackspace(field);
          break;
        case key::Enter:
          reading = false;
          break;
        case key::Esc:
          SetCursorShape(CursorHidden);
          return {};
        default:
          TypeIntoField(field, code);
          break;
      }
    }

    SetCursorShape(CursorHidden);
    bool refused = false;
    if (name.text.empty()) {
      ShowInvalidName();
      refused = true;
    } else if (NameExists(name.text, taken)) {
      ShowNameExists(forUser ? "Benutzer" : "Welt");
      refused = true;
    }
    if (password.text != repetition.text) {
      ShowPasswordsDiffer();
      refused = true;
    }
    if (!refused) return {true, name.text, password.text};
  }
}

}  // namespace morvane
