// The highscore screen: one area's top-ten list (and the user's best times) at a time.
#include "play/highscore_viewer.h"

#include <string>

#include "core/cp437.h"
#include "platform/colours.h"
#include "platform/console.h"
#include "play/time_text.h"
#include "screenkit/message_box.h"
#include "screenkit/number_field.h"
#include "screenkit/screen_colours.h"
#include "storage/end_on_failure.h"
#include "storage/highscores.h"
#include "storage/world_file.h"

namespace morvane {
namespace {

constexpr int kFieldColumn = 18, kBottomRow = 25;

// Draws all that depends on the area and clears nothing first: the new lines cover the old ones
// because the list lines have fixed widths. The frame around them comes from HighscoreViewer.
void ShowLists(const NameString& world, bool showUser, int area, int areaCount) {
  TextBackground(colour::Black);
  GotoXY(1, kBottomRow);
  // An arrow is dark exactly when the key loop ignores its key: left at area 1, right at the last
  // area.
  TextColor(area > 1 ? colour::White : colour::DarkGray);
  Write("[←]"_cp);
  GotoXY(37, kBottomRow);
  TextColor(area < areaCount ? colour::White : colour::DarkGray);
  Write("[→]"_cp);

  const auto n = static_cast<std::uint8_t>(area);
  GotoXY(1, 4);
  const AreaHighscores list = EndOnFailure(ReadAreaHighscores(n));
  TextColor(colour::Cyan);
  WriteLn("Globale Highscore:");
  WriteLn("Platz     Name             Zeit");
  TextColor(colour::LightGray);
  for (int i = 1; i <= 10; ++i) {
    const HighscoreEntry& e = list[static_cast<std::size_t>(i - 1)];
    WriteGlyphs(ViewerTopTenLine(i, e.name, e.time));  // a name from the file may hold any byte
    WriteLn();
  }
  if (showUser) {
    const UserBestTimes times = EndOnFailure(ReadUserBestTimes(world, n));
    TextColor(colour::Cyan);
    // The top-ten part fills rows 4 to 15, so this leaves row 16 blank; the user's part then takes
    // rows 17 to 23 and stays clear of the bottom row.
    Write("\n");
    WriteLn("User-Highscore:");
    WriteLn("Platz             Zeit");
    TextColor(colour::LightGray);
    for (int i = 1; i <= 5; ++i) WriteLn(BestTimeLine(i, times[static_cast<std::size_t>(i - 1)]));
  }

  DrawNumberField({kFieldColumn, kBottomRow, areaCount, area});
}

}  // namespace

void HighscoreViewer(const NameString& worldName, bool showUser) {
  const NameString world = CutName(worldName);
  const int areaCount = EndOnFailure(AreaCount());
  // The loop below starts at area 1, which must exist.
  if (areaCount == 0) {
    ShowNoAreas();
    return;
  }
  int area = 1;
  TextBackground(colour::Black);
  ClrScr();
  TextColor(kTitleColour);
  GotoXY(1, 1);
  Write("   Highscore");
  TextColor(colour::LightBlue);
  GotoXY(12, kBottomRow);
  Write("Area");
  GotoXY(23, kBottomRow);
  Write("/ " + std::to_string(areaCount));
  SetCursorShape(CursorShown);

  for (;;) {
    ShowLists(world, showUser, area, areaCount);
    // Typing changes only this copy. The arrows count from the area on display: with area 3 shown
    // and 7 typed, Left goes to 2.
    NumberField entry{kFieldColumn, kBottomRow, areaCount, area};
    bool leave = false;
    for (bool done = false; !done;) {
      const KeyEvent k = ReadKeyEvent();
      if (k.IsExtended(key::Left) && area > 1) {
        entry.value = area - 1;
        done = true;
      } else if (k.IsExtended(key::Right) && area < areaCount) {
        entry.value = area + 1;
        done = true;
      } else if (k.IsPlain(key::Enter)) {
        // Enter on a value of 0 is ignored and editing goes on, since areas count from 1.
        done = entry.value > 0;
      } else if (k.IsPlain(key::Esc)) {
        leave = done = true;
      } else if (!k.extended || k.IsPasted()) {
        // Pasted input has its character in k.pasted and is let through even when marked extended;
        // other extended keys are dropped.
        EditNumberField(entry, k.IsPasted() ? k.pasted : k.code);
      }
    }
    area = entry.value;
    if (leave) {
      SetCursorShape(CursorHidden);
      return;
    }
  }
}

}  // namespace morvane
