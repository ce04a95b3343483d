#include "accounts/rename_screens.h"

#include <array>
#include <string>

#include "core/cp437.h"
#include "core/name_list.h"
#include "platform/console.h"
#include "screenkit/message_box.h"
#include "screenkit/scroll_list.h"
#include "screenkit/text_field.h"
#include "storage/name_lists.h"
#include "storage/rename.h"
#include "storage/user_files.h"
#include "storage/world_file.h"
#include "screenkit/screen_colours.h"

namespace morvane {
namespace {

std::string_view KindWord(NameKind kind) { return kind == NameKind::User ? "Benutzer" : "Welt"; }

void StartScreen(std::string_view title) {
  Window(1, 1, 40, 25);
  TextBackground(0);
  ClrScr();
  TextColor(kTitleColour);
  GotoXY(4, 1);
  Write(title);
}

// Reads the new name; empty when the screen was left without one.
NameString ReadNewName(NameKind kind, NameList& taken) {
  TextColor(kHighlightColour);
  GotoXY(1, 4);
  Write("neuer Name:");
  TextColor(kLegendColour);
  GotoXY(1, 22);
  Write("erlaubte Zeichen: [A-Z/0-9/_/~]\r\n\n[Esc]:   zurück\r\n[Enter]: Bestätigen"_cp);
  TextField field = NameField(13, 4);
  DrawField(field);
  PlaceFieldCursor(field);
  SetCursorShape(CursorShown);
  for (;;) {
    std::uint8_t code = ReadKey();
    switch (code) {
      case 0:
        ReadKey();
        break;
      case key::Backspace:
        FieldBackspace(field);
        break;
      case key::Esc:
        SetCursorShape(CursorHidden);
        return {};
      case key::Enter:
        if (field.text.empty()) break;
        SetCursorShape(CursorHidden);
        if (NameExists(field.text, taken)) {
          ShowNameExists(KindWord(kind));
          return {};
        }
        return field.text;
      default:
        TypeIntoField(field, code);
        break;
    }
  }
}

struct PasswordPair {
  std::array<TextField, 2> fields{PasswordField(29, 4), PasswordField(29, 6)};
  int active = 0;
};

void DrawPasswordLabels(const PasswordPair& pair) {
  TextBackground(0);
  TextColor(pair.active == 0 ? kHighlightColour : kItemColour);
  GotoXY(1, 4);
  Write("neues Passwort:");
  TextColor(pair.active == 1 ? kHighlightColour : kItemColour);
  GotoXY(1, 6);
  Write("neues Passwort wiederholen:");
}

void PlacePairCursor(const PasswordPair& pair) { PlaceFieldCursor(pair.fields[static_cast<std::size_t>(pair.active)]); }

// Reads a new password typed twice alike; false when the screen was left with Esc.
bool ReadNewPassword(PasswordString& password) {
  TextColor(kLegendColour);
  GotoXY(1, 23);
  Write("[↑], [↓]: Eingabezeile anwählen\r\n[Enter]:  Bestätigen\r\n[Esc]:    zurück"_cp);
  PasswordPair pair;
  DrawPasswordLabels(pair);
  for (const TextField& field : pair.fields) DrawField(field);
  PlacePairCursor(pair);
  SetCursorShape(CursorShown);
  for (;;) {
    TextField& field = pair.fields[static_cast<std::size_t>(pair.active)];
    std::uint8_t code = ReadKey();
    switch (code) {
      case 0: {
        std::uint8_t scan = ReadKey();
        int wanted = scan == key::Up ? 0 : scan == key::Down ? 1 : pair.active;
        if (wanted != pair.active) {
          pair.active = wanted;
          DrawPasswordLabels(pair);
          PlacePairCursor(pair);
        }
        break;
      }
      case key::Backspace:
        FieldBackspace(field);
        break;
      case key::Esc:
        SetCursorShape(CursorHidden);
        return false;
      case key::Enter:
        if (pair.fields[0].text == pair.fields[1].text) {
          SetCursorShape(CursorHidden);
          password = pair.fields[0].text;
          return true;
        }
        SetCursorShape(CursorHidden);
        ShowPasswordsDiffer();
        SetCursorShape(CursorShown);
        TextBackground(0);
        for (int row = 10; row <= 16; ++row) {
          GotoXY(1, row);
          ClrEol();
        }
        PlacePairCursor(pair);
        break;
      default:
        TypeIntoField(field, code);
        break;
    }
  }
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
  DisposeNameList(taken);
  if (newName.empty()) return;
  PasswordString password = AskPassword();
  bool renamed = kind == NameKind::User ? RenameUser(newName, password) : RenameWorld(name, newName, password);
  if (renamed) name = newName;
}

void PasswordChangeScreen(NameKind kind) {
  StartScreen(std::string(KindWord(kind)) + "-Passwort ändern"_cp);
  PasswordString newPassword;
  if (!ReadNewPassword(newPassword)) return;
  PasswordString current = AskPassword();
  if (kind == NameKind::User) {
    ChangeUserPassword(current, newPassword);
  } else {
    ChangeWorldPassword(current, newPassword);
  }
}

}  // namespace morvane
