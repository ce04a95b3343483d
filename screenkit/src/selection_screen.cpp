/*
 * Lets the player pick a user or world, either from fixed entries in an upper box or from a
 * scrolling list of names below. Tab switches the active box, the arrow keys move within it and
 * Enter ends the loop with the choice. The console window follows the active box: the whole screen
 * for the upper one, the list area for the lower.
 */
#include "screenkit/selection_screen.h"

#include "core/cp437.h"
#include "platform/console.h"
#include "screenkit/screen_colours.h"
#include "screenkit/scroll_list.h"

namespace morvane {
namespace {

struct Layout {
  const char* title;
  int upperBottom;  // last row of the upper frame (the top is row 4)
  int listFirstRow;
  int listRows;
};

// Both list frames end on row 21 (10 + 11 and 9 + 12), clear of the legend on rows 23 to 25.
Layout LayoutOf(NameKind kind) {
  if (kind == NameKind::User) return {"   Benutzer auswählen", 7, 10, 11};
  return {"   Welt auswählen", 6, 9, 12};
}

void DrawFrames(const Layout& layout, const ScrollList& list, int activeBox) {
  DrawFrame(4, layout.upperBottom, activeBox == 1 ? kActiveFrame : kIdleFrame);
  DrawScrollFrame(list, activeBox == 2 ? kActiveFrame : kIdleFrame);
}

void DrawUpperEntries(NameKind kind, int highlight) {
  // The world screen has a single entry here, so the highlight number plays no part.
  if (kind == NameKind::World) {
    GotoXY(2, 5);
    TextColor(kHighlightColour);
    Write("neue Welt erstellen");
    return;
  }
  GotoXY(3, 5);
  TextColor(highlight == 1 ? kHighlightColour : kItemColour);
  Write("Gast");
  GotoXY(3, 6);
  TextColor(highlight == 2 ? kHighlightColour : kItemColour);
  Write("neuen Benutzer erstellen");
}

}  // namespace

Selection SelectionScreen(NameKind kind, NameList& names) {
  const Layout layout = LayoutOf(kind);
  Selection result;
  ScrollList list = MakeScrollList(names, layout.listFirstRow, layout.listRows);

  Window(1, 1, 40, 25);
  TextBackground(colour::Black);
  ClrScr();
  TextColor(kTitleColour);
  GotoXY(1, 1);
  Write(Cp437(layout.title));
  TextColor(kLegendColour);
  GotoXY(1, 23);
  Write("[Tab]:    Fenster anwählen\r\n[↑], [↓]: Menüpunkt anwählen\r\n[Enter]:  Auswählen"_cp);
  DrawFrames(layout, list, result.activeBox);
  DrawUpperEntries(kind, result.upperHighlight);
  DrawScrollList(list);

  for (;;) {
    const KeyEvent k = ReadKeyEvent();
    if (k.IsPlain(key::Enter)) break;
    if (k.IsPlain(key::Tab)) {
      if (result.activeBox == 1) {
        // An empty list cannot become active, so a choice from the list has a name behind it.
        if (list.count == 0) continue;
        result.activeBox = 2;
        // The frames come before EnterListWindow, since afterwards coordinates count from the list
        // window.
        DrawFrames(layout, list, result.activeBox);
        EnterListWindow(list);
      } else {
        Window(1, 1, 40, 25);
        result.activeBox = 1;
        DrawFrames(layout, list, result.activeBox);
      }
      continue;
    }
    const bool up = k.IsExtended(key::Up);
    if (!up && !k.IsExtended(key::Down)) continue;
    if (result.activeBox == 2) {
      if (up) {
        ScrollListUp(list);
      } else {
        ScrollListDown(list);
      }
    } else if (kind == NameKind::User) {
      result.upperHighlight = up ? 1 : 2;
      DrawUpperEntries(kind, result.upperHighlight);
    }
  }
  if (result.activeBox == 2) result.name = list.shown;
  return result;
}

}  // namespace morvane
