/*
 * Drives the start screen and ChooseArea through a headless screen. Keys and Check callbacks are
 * queued first and play back in that order once Run starts, so each Check sees the screen as the
 * keys before it left it. One table test covers the returned choice for many key sequences; the
 * other tests look at text, colours and cursor for a count of 12, 0 and 255. Each queue has to end
 * with a key that makes ChooseArea return.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/cp437.h"
#include "editor/choose_area.h"
#include "testing/headless.h"

namespace morvane {
namespace {

struct Choosing {
  Headless h;
  // No case expects 99, so a new or existing area cannot match unless ChooseArea really returned
  // it.
  AreaChoice choice{ChooseResult::Leave, 99};
  RunEnd end = RunEnd::Returned;

  // The start screen and the choice, as the editor runs them.
  void Run(std::uint8_t count) {
    end = RunHeadless([&] {
            // Enter on the new item returns without touching the cursor, so the checks for a
            // hidden cursor rely on this starting state.
            SetCursorShape(CursorHidden);  // as the game runs
            EditorStartScreen(count);
            choice = ChooseArea(count);
          }).end;
  }
  // The field is four cells wide, one more than the longest number, which leaves a cell for the
  // cursor behind three digits.
  std::string Field() const { return h.Row(16, 19, 22); }
};

// The function only queues keys, so it must be called before Run. The number at the front of each
// name is the area count.
struct KeyCase {
  const char* name;
  std::uint8_t count;
  std::function<void(Headless&)> keys;
  ChooseResult result;
  std::uint8_t number;  // only looked at for NewArea and ExistingArea
};

TEST(ChooseArea, KeysChooseAnArea) {
  using R = ChooseResult;
  // A digit that would push the number above the count is dropped and the rest stays: with 12
  // areas, "132" gives 1, refuses 13, then gives 12. A leading 0 is dropped as well, so "010"
  // becomes 10. Pastes go through the same rules and skip other characters, so "1x1" becomes 11.
  const KeyCase cases[] = {
      {"no areas: Enter makes area 1", 0, [](Headless& h) { h.Up().Down().Keys("12").Enter(); }, R::NewArea, 1},
      {"no areas: Esc", 0, [](Headless& h) { h.Esc(); }, R::Leave, 0},
      {"12: Enter makes area 13", 12, [](Headless& h) { h.Enter(); }, R::NewArea, 13},
      {"12: 13 is too big, 12 is not", 12, [](Headless& h) { h.Down().Keys("132").Enter(); }, R::ExistingArea, 12},
      {"12: a leading 0 is dropped", 12, [](Headless& h) { h.Down().Keys("010").Enter(); }, R::ExistingArea, 10},
      {"12: Enter without a number waits", 12, [](Headless& h) { h.Down().Enter().Keys("7").Enter(); }, R::ExistingArea,
       7},
      {"12: Backspace takes the last digit", 12, [](Headless& h) { h.Down().Keys("12").Backspace().Enter(); },
       R::ExistingArea, 1},
      {"12: Backspace on an empty field", 12, [](Headless& h) { h.Down().Backspace().Keys("5").Enter(); },
       R::ExistingArea, 5},
      {"12: digits on the new item do nothing", 12, [](Headless& h) { h.Keys("3").Down().Keys("4").Enter(); },
       R::ExistingArea, 4},
      {"12: the new item after typing a number", 12, [](Headless& h) { h.Down().Keys("4").Up().Enter(); }, R::NewArea,
       13},
      {"12: the number survives Up and Down", 12, [](Headless& h) { h.Down().Keys("1").Up().Down().Keys("1").Enter(); },
       R::ExistingArea, 11},
      {"12: Down and Up do not wrap", 12, [](Headless& h) { h.Up().Down().Down().Keys("9").Enter(); }, R::ExistingArea,
       9},
      {"12: Esc while typing", 12, [](Headless& h) { h.Down().Keys("1").Esc(); }, R::Leave, 0},
      {"12: a paste is typed, digits only", 12, [](Headless& h) { h.Paste("1").Down().Paste("1x1").Enter(); },
       R::ExistingArea, 11},
      {"255: a paste is typed", 255, [](Headless& h) { h.Paste("2 5").Enter(); }, R::ExistingArea, 25},
      {"254: the new area is 255", 254, [](Headless& h) { h.Enter(); }, R::NewArea, 255},
      {"255: 255 at once", 255, [](Headless& h) { h.Keys("255").Enter(); }, R::ExistingArea, 255},
      {"255: 256 keeps 25", 255, [](Headless& h) { h.Keys("256").Enter(); }, R::ExistingArea, 25},
      {"255: Enter only with a number", 255, [](Headless& h) { h.Enter().Keys("0").Enter().Down().Keys("3").Enter(); },
       R::ExistingArea, 3},
      {"255: Esc", 255, [](Headless& h) { h.Keys("2").Esc(); }, R::Leave, 0},
  };
  for (const KeyCase& c : cases) {
    Choosing run;
    c.keys(run.h);
    run.Run(c.count);
    // This comes before the result check because choice starts as Leave; a run that was cut short
    // would otherwise pass the Esc cases.
    ASSERT_EQ(run.end, RunEnd::Returned) << c.name << "\n" << run.h.Dump();
    EXPECT_EQ(run.choice.result, c.result) << c.name;
    if (c.result != R::Leave) {
      EXPECT_EQ(run.choice.number, c.number) << c.name;
    }
    EXPECT_FALSE(run.h.CursorVisible()) << c.name;
  }
}

// One run goes through the whole menu, so each step builds on the one before: type 12, erase the
// 2, go up, come down again.
TEST(ChooseArea, StartScreenWithBothItems) {
  Choosing run;
  run.h.Check([&] {
    const Headless& h = run.h;
    EXPECT_EQ(h.Row(2), "        Area bearbeiten                 "_cp);
    EXPECT_EQ(h.Row(8, 1, 27), "  Die aktuelle Welt enthält"_cp);
    EXPECT_EQ(h.Row(9, 1, 12), "  12 Areas. ");
    EXPECT_EQ(h.Row(13, 1, 32), "  neue Area (Area 13) erstellen ");
    EXPECT_EQ(h.Row(15, 1, 18), "  Area bearbeiten ");
    EXPECT_EQ(h.Row(16, 1, 23), "     Area-Nummer:      ");
    EXPECT_EQ(h.Row(23), "[↑], [↓]: Menüpunkt anwählen            "_cp);
    EXPECT_EQ(h.Row(24, 1, 19), "[Enter]:  auswählen"_cp);
    EXPECT_EQ(h.Row(25, 1, 16), "[Esc]:    zurück"_cp);
    EXPECT_EQ(h.Cell(9, 2).fg, 10);
    EXPECT_EQ(h.Cell(3, 8).fg, 3);
    EXPECT_EQ(h.Cell(1, 25).fg, 3);
    EXPECT_EQ(h.Cell(3, 13).fg, 9);  // the new item is highlighted
    EXPECT_EQ(h.Cell(3, 15).fg, 7);
    // The grey field covers columns 19 to 22; column 23 is already black again.
    EXPECT_EQ(h.Cell(19, 16).bg, 7);  // the number field
    EXPECT_EQ(h.Cell(22, 16).bg, 7);
    EXPECT_EQ(h.Cell(23, 16).bg, 0);
    EXPECT_FALSE(h.CursorVisible());
  });
  run.h.Down().Keys("12").Check([&] {
    const Headless& h = run.h;
    EXPECT_EQ(h.Cell(3, 13).fg, 7);
    EXPECT_EQ(h.Cell(3, 15).fg, 9);
    EXPECT_EQ(run.Field(), "12  ");
    EXPECT_EQ(h.Cell(19, 16).fg, 6);
    EXPECT_EQ(h.Cell(20, 16).bg, 7);
    EXPECT_TRUE(h.CursorVisible());
    // The field starts at column 19 and holds two digits, so the cursor waits at 19 + 2 = 21.
    EXPECT_EQ(h.CursorColumn(), 21);
    EXPECT_EQ(h.CursorRow(), 16);
  });
  run.h.Backspace().Check([&] {
    EXPECT_EQ(run.Field(), "1   ");
    EXPECT_EQ(run.h.Cell(20, 16).bg, 7);  // the erased digit's cell stays in the field
    EXPECT_EQ(run.h.CursorColumn(), 20);
  });
  run.h.Up().Check([&] {
    EXPECT_FALSE(run.h.CursorVisible());
    EXPECT_EQ(run.h.Cell(3, 13).fg, 9);
    EXPECT_EQ(run.h.Cell(3, 15).fg, 7);
    // Going up recolours the label without redrawing the field, so the 1 is still there.
    EXPECT_EQ(run.Field(), "1   ");
  });
  run.h.Down().Check([&] {
    // The cursor returns behind the digit that was kept, at 19 + 1 = 20.
    EXPECT_EQ(run.h.CursorColumn(), 20);
    EXPECT_TRUE(run.h.CursorVisible());
  });
  run.h.Esc();
  run.Run(12);
  EXPECT_EQ(run.end, RunEnd::Returned);
}

TEST(ChooseArea, AWorldWithoutAreasOffersOnlyANewOne) {
  Choosing run;
  run.h.Check([&] {
    EXPECT_EQ(run.h.Row(9, 1, 10), "  0 Areas.");
    EXPECT_EQ(run.h.Row(13, 1, 30), "  neue Area (Area 1) erstellen");
    // Neither the label nor the field is drawn without areas, so both rows stay blank across all
    // 40 columns.
    EXPECT_EQ(run.h.Row(15), std::string(40, ' '));
    EXPECT_EQ(run.h.Row(16), std::string(40, ' '));
    EXPECT_FALSE(run.h.CursorVisible());
  });
  run.h.Esc();
  run.Run(0);
  EXPECT_EQ(run.end, RunEnd::Returned);
}

TEST(ChooseArea, AFullWorldOffersOnlyTheNumber) {
  Choosing run;
  run.h.Check([&] {
    EXPECT_EQ(run.h.Row(9, 1, 12), "  255 Areas.");
    // A 256th area is not offered, so the row of the new item stays empty.
    EXPECT_EQ(run.h.Row(13), std::string(40, ' '));
    EXPECT_EQ(run.h.Row(15, 1, 18), "  Area bearbeiten ");
    EXPECT_EQ(run.h.Cell(3, 15).fg, 9);
    // The number field is active from the start here, with no Down needed.
    EXPECT_TRUE(run.h.CursorVisible());
    EXPECT_EQ(run.h.CursorColumn(), 19);
    EXPECT_EQ(run.h.CursorRow(), 16);
  });
  // The 6 is refused because 256 is above the limit of 255, so 25 stays and the cursor stands at
  // 19 + 2 = 21.
  run.h.Keys("256").Check([&] {
    EXPECT_EQ(run.Field(), "25  ");
    EXPECT_EQ(run.h.CursorColumn(), 21);
  });
  run.h.Esc();
  run.Run(255);
  EXPECT_EQ(run.end, RunEnd::Returned);
  // The cursor was visible throughout this mode, so leaving with Esc has to hide it.
  EXPECT_FALSE(run.h.CursorVisible());
}

}  // namespace
}  // namespace morvane
