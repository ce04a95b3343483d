/*
 * Lets the user pick one of the worlds with saved data, asks for a J/N confirmation and the
 * password, and then has storage remove that data. The names are read once into a scroll list,
 * which takes the arrow keys until Enter or Esc. Every way out before the password leaves the
 * files as they were.
 */
#include <string>

#include "accounts/file_messages.h"
#include "accounts/rename_screens.h"
#include "core/cp437.h"
#include "core/name_list.h"
#include "platform/console.h"
#include "screenkit/message_box.h"
#include "screenkit/screen_colours.h"
#include "screenkit/scroll_list.h"
#include "storage/end_on_failure.h"
#include "storage/name_lists.h"
#include "storage/remove_world_data.h"

namespace morvane {
namespace {

// The J/N question; true for J.
bool ConfirmDeleteWorldInfo() {
  MessageLines lines;
  lines.Add("Sie sind dabei, die Welt-Info");
  lines.Add("UNWIEDERRUFLICH zu LÖSCHEN."_cp);
  lines.Add("");
  lines.Add("Wollen Sie die Welt-Info wirklich");
  lines.Add("löschen [J/N]"_cp);
  return AskYesNo(lines, false);
}

}  // namespace

void DeleteSavedWorldInfo() {
  NameList worlds;
  EndOnFailure(ListUserWorlds(worlds));
  ScrollList list = MakeScrollList(worlds, 6, 15);

  Window(1, 1, 40, 25);
  ClrScr();
  TextColor(kTitleColour);
  Write("   gespeicherte Welt-Info löschen\n"_cp);
  WriteLn();
  TextColor(kLegendColour);
  Write("Welt auswählen, dessen gespeicherte\r\nDaten gelöscht werden sollen:"_cp);
  WriteLn();
  DrawScrollFrame(list, kActiveFrame);
  TextColor(kLegendColour);
  GotoXY(1, 23);
  Write("[↑], [↓]: Welt anwählen\r\n[Enter]:  auswählen\r\n[Esc]:    zurück"_cp);
  DrawScrollList(list);
  EnterListWindow(list);

  bool chosen = false;
  for (;;) {
    const KeyEvent k = ReadKeyEvent();
    if (k.IsPlain(key::Esc)) break;
    if (k.IsPlain(key::Enter)) {
      // Without a saved world there is nothing to choose.
      if (list.count == 0) continue;
      chosen = true;
      break;
    }
    if (k.IsExtended(key::Up)) ScrollListUp(list);
    if (k.IsExtended(key::Down)) ScrollListDown(list);
  }

  // Leaves the list's window on both ways out, so that the dialogs and the caller get the full
  // screen again.
  Window(1, 1, 40, 25);
  // Taken before the names are released, as the removal needs it afterwards.
  NameString world = list.shown;
  DisposeNameList(worlds);
  // After Esc the question is not asked at all.
  if (!chosen || !ConfirmDeleteWorldInfo()) return;
  PasswordString password = AskPassword();
  // A wrong password gets its message and ends the screen; there is no second try here.
  ShowOutcome(RemoveWorldData(world, password));
}

}  // namespace morvane
