/*
 * Shows the editor's start menu and turns key presses into one AreaChoice: a new area, an existing
 * one by number, or leaving. EditorStartScreen clears the screen, so it has to run before
 * ChooseArea, which draws the menu items on top. The area count picks one of three key loops: 0
 * offers only a new area, 255 only the number field, and the values between let Up and Down switch
 * between the two. Chooser holds the state and the typed number that drawing and key handling
 * share.
 */
#include "editor/choose_area.h"

#include "core/cp437.h"
#include "platform/console.h"
#include "screenkit/number_field.h"
#include "screenkit/screen_colours.h"
#include "storage/end_on_failure.h"
#include "storage/world_file.h"

namespace morvane {
namespace {

// NoAreas and NumberOnly are set from the count before the first draw and then stay; only
// NewSelected and NumberSelected alternate.
enum class ChooseState { NewSelected = 1, NoAreas = 2, NumberSelected = 3, NumberOnly = 4 };

constexpr int kFieldRow = 16;
constexpr int kFieldColumn = 19;

struct Chooser {
  std::uint8_t count = 0;
  ChooseState state = ChooseState::NewSelected;
  NumberField number{kFieldColumn, kFieldRow, 0, 0};

  void DrawNewAreaItem() const {
    if (state == ChooseState::NumberOnly) return;
    TextColor(state == ChooseState::NumberSelected ? kItemColour : kHighlightColour);
    GotoXY(3, 13);
    Write("neue Area (Area ");
    WriteNumber(count + 1);
    Write(") erstellen");
  }

  // Passing false recolours the labels but leaves the field's cells alone, so digits already typed
  // stay on the screen.
  void DrawEditAreaItem(bool clearField) const {
    if (state == ChooseState::NoAreas) return;
    TextColor(state == ChooseState::NewSelected ? kItemColour : kHighlightColour);
    GotoXY(3, 15);
    WriteLn("Area bearbeiten");
    Write("     Area-Nummer: ");
    if (clearField) DrawNumberField(number);
  }

  AreaChoice Chosen() const { return {ChooseResult::ExistingArea, static_cast<std::uint8_t>(number.value)}; }
};

AreaChoice Leave() {
  SetCursorShape(CursorHidden);
  return {ChooseResult::Leave, 0};
}

}  // namespace

void EditorStartScreen(std::uint8_t count) {
  TextBackground(colour::Black);
  ClrScr();
  TextColor(kTitleColour);
  GotoXY(9, 2);
  Write("Area bearbeiten");
  TextColor(kLegendColour);
  GotoXY(3, 8);
  WriteLn("Die aktuelle Welt enthält"_cp);
  Write("  ");
  WriteNumber(count);
  Write(" Areas.");
  GotoXY(1, 23);
  Write("[↑], [↓]: Menüpunkt anwählen\r\n[Enter]:  auswählen\r\n[Esc]:    zurück"_cp);
}

AreaChoice ChooseArea(std::uint8_t count) {
  Chooser c;
  c.count = count;
  // The count is also the highest number the field takes: with 12 areas, typing 1 and 3 leaves 1.
  c.number.limit = count;
  if (count == 0) {
    c.state = ChooseState::NoAreas;
  } else if (count == 255) {
    c.state = ChooseState::NumberOnly;
    SetCursorShape(CursorShown);
  }
  c.DrawNewAreaItem();
  c.DrawEditAreaItem(true);

  if (c.state == ChooseState::NoAreas) {
    for (;;) {
      const KeyEvent k = ReadKeyEvent();
      if (k.IsPlain(key::Enter)) return {ChooseResult::NewArea, 1};
      if (k.IsPlain(key::Esc)) return Leave();
    }
  }

  if (c.state == ChooseState::NumberOnly) {
    PlaceNumberCursor(c.number);
    for (;;) {
      const KeyEvent k = ReadKeyEvent();
      if (k.IsPasted()) EditNumberField(c.number, k.pasted);
      if (k.extended) continue;
      if (k.code == key::Enter) {
        // A value of 0 means no number has been typed, so Enter is ignored and the loop goes on.
        if (c.number.value != 0) {
          SetCursorShape(CursorHidden);
          return c.Chosen();
        }
      } else if (k.code == key::Esc) {
        return Leave();
      } else {
        EditNumberField(c.number, k.code);
      }
    }
  }

  for (;;) {
    const KeyEvent k = ReadKeyEvent();
    const bool numberSelected = c.state == ChooseState::NumberSelected;
    if (k.IsPasted()) {
      if (numberSelected) EditNumberField(c.number, k.pasted);
    } else if (k.extended) {
      if (k.code == key::Up && numberSelected) {
        SetCursorShape(CursorHidden);
        c.state = ChooseState::NewSelected;
        c.DrawEditAreaItem(false);
        c.DrawNewAreaItem();
      } else if (k.code == key::Down && !numberSelected) {
        c.state = ChooseState::NumberSelected;
        c.DrawNewAreaItem();
        c.DrawEditAreaItem(false);
        // Drawing the items moves the cursor, so it is put back into the field before it is shown.
        PlaceNumberCursor(c.number);
        SetCursorShape(CursorShown);
      }
    } else if (k.code == key::Enter) {
      // A count of 255 went into the NumberOnly loop, so the sum is at most 255 and fits the byte.
      if (!numberSelected) return {ChooseResult::NewArea, static_cast<std::uint8_t>(count + 1)};
      if (c.number.value != 0) {
        SetCursorShape(CursorHidden);
        return c.Chosen();
      }
    } else if (k.code == key::Esc) {
      return Leave();
    } else if (numberSelected) {
      EditNumberField(c.number, k.code);
    }
  }
}

AreaChoice ChooseArea() { return ChooseArea(EndOnFailure(AreaCount())); }

}  // namespace morvane
