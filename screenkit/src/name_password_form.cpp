/*
 * Asks for a new user or world name and a password typed twice, on one screen. Each round empties
 * both password fields, redraws everything and hands the form to ReadFormKeys, then checks what
 * was typed. A refusal shows its message and starts another round with the name still in its
 * field.
 */
#include "screenkit/name_password_form.h"

#include "platform/console.h"
#include "screenkit/field_form.h"
#include "screenkit/message_box.h"
#include "screenkit/screen_colours.h"
#include "screenkit/scroll_list.h"

namespace morvane {
namespace {

void DrawForm(const FieldForm& form, NameKind kind) {
  TextBackground(colour::Black);
  ClrScr();
  TextColor(kTitleColour);
  GotoXY(1, 1);
  Write(kind == NameKind::User ? "   Benutzer erstellen" : "   Welt erstellen");
  DrawFormLabels(form);
  DrawFormLegend();
  for (const TextField& field : form.fields) DrawField(field);
}

}  // namespace

NewNameAndPassword NameAndPasswordForm(NameKind kind, NameList& taken) {
  const bool forUser = kind == NameKind::User;
  FieldForm form{{forUser ? "Benutzername:" : "Weltname:", "Passwort:", "Passwort wiederholen:"},
                 {NameField(23, 4), PasswordField(23, 6), PasswordField(23, 8)}};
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
    const bool entered = ReadFormKeys(form);
    SetCursorShape(CursorHidden);
    // The empty result has done false, which is how the caller recognises a cancelled form.
    if (!entered) return {};

    bool refused = false;
    if (name.text.empty()) {
      ShowInvalidName();
      refused = true;
    } else if (NameExists(name.text, taken)) {
      ShowNameExists(forUser ? "Benutzer" : "Welt");
      refused = true;
    }
    // Not an else branch: a taken name and differing passwords are both reported in the same
    // round.
    if (password.text != repetition.text) {
      ShowPasswordsDiffer();
      refused = true;
    }
    if (!refused) return {true, name.text, password.text};
  }
}

}  // namespace morvane
