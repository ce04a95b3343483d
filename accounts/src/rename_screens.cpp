/*
 * Asks for a new name or a new password, then for the current password, and only then calls
 * storage to make the change. The kind picks the wording, the list of taken names and the storage
 * function, so users and worlds share the same steps. Storage checks the password and can still
 * refuse, and ShowOutcome reports that. Leaving a form with Esc ends the screen before any file is
 * changed.
 */
#include "accounts/rename_screens.h"

#include <string>

#include "accounts/file_messages.h"
#include "core/cp437.h"
#include "core/name_list.h"
#include "platform/console.h"
#include "screenkit/field_form.h"
#include "screenkit/message_box.h"
#include "screenkit/screen_colours.h"
#include "screenkit/scroll_list.h"
#include "screenkit/text_field.h"
#include "storage/name_lists.h"
#include "storage/rename.h"
#include "storage/user_files.h"
#include "storage/world_file.h"

namespace morvane {
namespace {

std::string_view KindWord(NameKind kind) { return kind == NameKind::User ? "Benutzer" : "Welt"; }

void StartScreen(std::string_view title) {
  Window(1, 1, 40, 25);
  TextBackground(colour::Black);
  ClrScr();
  TextColor(kTitleColour);
  GotoXY(4, 1);
  Write(title);
}

// Reads the new name; empty when the screen was left without one.
NameString ReadNewName(NameKind kind, NameList& taken) {
  FieldForm form{{"neuer Name:"}, {NameField(13, 4)}};
  DrawFormLabels(form);
  TextColor(kLegendColour);
  GotoXY(1, 22);
  Write("erlaubte Zeichen: [A-Z/0-9/_/~]\r\n\n[Esc]:   zurück\r\n[Enter]: Bestätigen"_cp);
  const TextField& field = form.fields[0];
  DrawField(field);
  PlaceFieldCursor(field);
  SetCursorShape(CursorShown);
  for (;;) {
    const bool entered = ReadFormKeys(form);
    // Enter on an empty field just goes on reading, because an empty result means that no name was
    // given.
    if (entered && field.text.empty()) continue;
    SetCursorShape(CursorHidden);
    if (!entered) return {};
    if (NameExists(field.text, taken)) {
      ShowNameExists(KindWord(kind));
      // A taken name ends the whole screen, before the password is asked.
      return {};
    }
    return field.text;
  }
}

// Reads a new password typed twice alike; false when the screen was left with Esc.
bool ReadNewPassword(PasswordString& password) {
  DrawFormLegend();
  FieldForm form{{"neues Passwort:", "neues Passwort wiederholen:"}, {PasswordField(29, 4), PasswordField(29, 6)}};
  DrawFormLabels(form);
  for (const TextField& field : form.fields) DrawField(field);
  PlaceFieldCursor(form.fields[0]);
  SetCursorShape(CursorShown);
  while (ReadFormKeys(form)) {
    SetCursorShape(CursorHidden);
    if (form.fields[0].text == form.fields[1].text) {
      password = form.fields[0].text;
      return true;
    }
    ShowPasswordsDiffer();
    SetCursorShape(CursorShown);
    TextBackground(colour::Black);
    // Wipes rows 10 to 16, where the message box stood. The fields on rows 4 and 6 lie above it
    // and keep their text.
    for (int row = 10; row <= 16; ++row) {
      GotoXY(1, row);
      ClrEol();
    }
    // The cursor returns to the field in which Enter was pressed, not to the first one.
    PlaceFieldCursor(form.fields[static_cast<std::size_t>(form.active)]);
  }
  SetCursorShape(CursorHidden);
  return false;
}

}  // namespace

void RenameScreen(NameKind kind, NameString& name) {
  StartScreen(std::string(KindWord(kind)) + " umbenennen");
  NameList taken;
  if (kind == NameKind::User) {
    ListUsers(taken);
  } else {
    ListWorlds(taken);
  }
  NameString newName = ReadNewName(kind, taken);
  // Released before the early return, so that both paths free the list.
  DisposeNameList(taken);
  if (newName.empty()) return;
  PasswordString password = AskPassword();
  // The caller's name changes only after success, so it keeps matching the files when storage
  // refuses.
  if (ShowOutcome(kind == NameKind::User ? RenameUser(newName, password) : RenameWorld(name, newName, password))) {
    name = newName;
  }
}

void PasswordChangeScreen(NameKind kind) {
  StartScreen(std::string(KindWord(kind)) + "-Passwort ändern"_cp);
  PasswordString newPassword;
  if (!ReadNewPassword(newPassword)) return;
  PasswordString current = AskPassword();
  if (kind == NameKind::User) {
    ShowOutcome(ChangeUserPassword(current, newPassword));
  } else {
    ShowOutcome(ChangeWorldPassword(current, newPassword));
  }
}

}  // namespace morvane
