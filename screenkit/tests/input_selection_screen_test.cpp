/*
 * Runs the whole selection screen against a script of keys and checks prepared in advance. Keys
 * and Check calls are queued on the Headless object first; RunScreen then starts the screen, which
 * consumes them in order, so a check sees the screen as the keys before it left it. The final
 * Enter ends the screen, and the returned Selection tells which box was active and what was
 * highlighted.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/cp437.h"
#include "platform/console.h"
#include "screenkit/selection_screen.h"
#include "testing/headless.h"

namespace morvane {
namespace {

NameList Names(int count) {
  NameList list;
  for (int i = 1; i <= count; ++i) AppendName(list, "N" + std::to_string(i));
  return list;
}

// The script must be queued before this call and must end the screen itself. Any other end than a
// normal return fails the test and prints the screen.
Selection RunScreen(Headless& h, NameKind kind, NameList& list) {
  Selection result;
  EXPECT_EQ(RunHeadless([&] { result = SelectionScreen(kind, list); }).end, RunEnd::Returned) << h.Dump();
  return result;
}

TEST(InputSelectionScreen, UserScreenLayoutAndUpperBox) {
  Headless h;
  NameList list = Names(3);
  h.Check([&] {
     // The title is 21 cells and the padding 19, which makes the full 40. Cp437 turns the umlaut
     // into one byte, so bytes and columns agree.
     EXPECT_EQ(h.Row(1), Cp437("   Benutzer auswählen") + std::string(19, ' '));
     EXPECT_EQ(h.Cell(4, 1).fg, 10);
     EXPECT_EQ(h.RowUtf8(23, 1, 26), "[Tab]:    Fenster anwählen");
     EXPECT_EQ(h.RowUtf8(24, 1, 28), "[↑], [↓]: Menüpunkt anwählen");
     EXPECT_EQ(h.RowUtf8(25, 1, 19), "[Enter]:  Auswählen");
     EXPECT_EQ(h.Cell(1, 23).fg, 3);
     EXPECT_EQ(h.RowUtf8(4), "┌──────────────────────────────────────┐");
     EXPECT_EQ(h.RowUtf8(7), "└──────────────────────────────────────┘");
     EXPECT_EQ(h.RowUtf8(9), "┌──────────────────────────────────────┐");
     EXPECT_EQ(h.RowUtf8(21), "└──────────────────────────────────────┘");
     EXPECT_EQ(h.Cell(1, 4).fg, 15);  // upper box active
     EXPECT_EQ(h.Cell(40, 6).fg, 15);
     EXPECT_EQ(h.Cell(1, 9).fg, 8);
     EXPECT_EQ(h.Cell(40, 20).fg, 8);
     EXPECT_EQ(h.Row(5, 3, 6), "Gast");
     EXPECT_EQ(h.Cell(3, 5).fg, 9);
     EXPECT_EQ(h.Row(6, 3, 26), "neuen Benutzer erstellen");
     EXPECT_EQ(h.Cell(3, 6).fg, 7);
     EXPECT_EQ(h.Row(10, 3, 4), "N1");
     EXPECT_EQ(h.Cell(3, 10).fg, 9);  // the list's highlight shows in the inactive box too
     EXPECT_EQ(h.Cell(38, 10).glyph, ' ');
   })
      .Esc()
      .Up()
      .Down()
      .Down()  // no wrap-around
      .Check([&] {
        // Esc and the Up on the first item changed nothing, and the second Down stopped on the
        // last item, so item 2 is lit.
        EXPECT_EQ(h.Cell(3, 5).fg, 7);
        EXPECT_EQ(h.Cell(3, 6).fg, 9);
      })
      .Up()
      .Down()
      .Enter();
  Selection s = RunScreen(h, NameKind::User, list);
  EXPECT_EQ(s.activeBox, 1);
  EXPECT_EQ(s.upperHighlight, 2);
}

TEST(InputSelectionScreen, TabSwitchesBoxesOnlyWhenThereAreNames) {
  Headless h;
  NameList empty;
  // Without names Tab leaves the upper box active, so Down and Up still move there and end on item
  // 1.
  h.Tab().Check([&] { EXPECT_EQ(h.Cell(1, 4).fg, 15); }).Down().Up().Enter();
  Selection s = RunScreen(h, NameKind::User, empty);
  EXPECT_EQ(s.activeBox, 1);
  EXPECT_EQ(s.upperHighlight, 1);

  Headless h2;
  // The world list has 12 rows, 9 to 20, so 13 names are just enough to bring up the scroll marks.
  NameList list = Names(13);
  h2.Tab()
      .Check([&] {
        EXPECT_EQ(h2.Cell(1, 4).fg, 8);
        EXPECT_EQ(h2.Cell(1, 8).fg, 15);
        EXPECT_EQ(h2.Cell(40, 14).fg, 15);
        EXPECT_EQ(h2.Cell(38, 9).glyph, 0x1E);
        EXPECT_EQ(h2.Cell(38, 9).fg, 8);
        EXPECT_EQ(h2.Cell(38, 20).glyph, 0x1F);
        EXPECT_EQ(h2.Cell(38, 20).fg, 15);
        EXPECT_EQ(h2.Cell(2, 5).fg, 9);
        EXPECT_EQ(h2.Row(5, 2, 20), "neue Welt erstellen");
      })
      .Down()
      .Tab()  // back to the upper box: the list keeps its highlight
      .Check([&] {
        EXPECT_EQ(h2.Cell(1, 4).fg, 15);
        EXPECT_EQ(h2.Cell(1, 8).fg, 8);
        // One Down moved the list's highlight from N1 on row 9 to N2 on row 10, and leaving the
        // box does not reset it.
        EXPECT_EQ(h2.Cell(3, 10).fg, 9);
        EXPECT_EQ(Screen().winTop, 1);
      })
      .Down()  // nothing in the world screen's upper box
      .Tab()
      .Down()
      .Enter();
  s = RunScreen(h2, NameKind::World, list);
  EXPECT_EQ(s.activeBox, 2);
  // The Down pressed in the upper box did not count for the list: N2 was still highlighted on
  // return, and one more Down gives N3.
  EXPECT_EQ(s.name, "N3");
  EXPECT_EQ(Screen().winTop, 11 - 2);  // the list window is still the output window
  EXPECT_EQ(Screen().winLeft, 3);
}

}  // namespace
}  // namespace morvane
