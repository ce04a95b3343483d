#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "core/cp437.h"
#include "editor/area_editor.h"
#include "storage/world_areas.h"
#include "storage/world_file.h"
#include "testing/file_results.h"
#include "testing/headless.h"
#include "testing/temp_dir.h"

namespace morvane {
namespace {

using testing::ValueOf;

using testing::ReadBytes;
using testing::SizeOf;

constexpr const char* kWorldFile = "welt/TEST.wlt";
constexpr const char* kHighscoreFile = "welt/TEST.whs";

// A small playable area: start at (2, 2), a box at (3, 2), a target at (4, 2), stable floor.
AreaGrid PlayableArea(CellCode fill = 31) {
  AreaGrid grid;
  grid.cells.fill(fill);
  grid.At(2, 2) = 11;
  grid.At(3, 2) = 21;
  grid.At(4, 2) = 34;
  return grid;
}

// A world TEST of `count` areas in a fresh directory, with its files open; closed afterwards.
struct World {
  testing::TempDir dir;
  std::vector<AreaGrid> areas;

  explicit World(int count) {
    EXPECT_TRUE(CreateWorld("TEST", "GEHEIM"));
    for (int n = 1; n <= count; ++n) {
      areas.push_back(PlayableArea(static_cast<CellCode>(30 + (n % 3) + 1)));
      EXPECT_TRUE(WriteArea(static_cast<std::uint8_t>(n), areas.back()));
    }
  }
  ~World() { EXPECT_TRUE(CloseWorld()); }
};

RunEnd RunEditor() {
  return RunHeadless([] {
           SetCursorShape(CursorHidden);
           RunAreaEditor();
         })
      .end;
}

TEST(RunAreaEditor, ANewAreaIsAppendedOnlyWhenPlayable) {
  World world(3);
  const auto highscoresBefore = ReadBytes(kHighscoreFile);
  Headless h;
  h.Check([&] { EXPECT_TRUE(h.Shows("  3 Areas.")) << h.Dump(); });
  h.Enter().Check([&] {
    EXPECT_EQ(h.Row(1, 31, 36), "Area 4");
    EXPECT_EQ(h.Cell(1, 1).glyph, 0x01);
    EXPECT_EQ(h.Cell(1, 1).bg, 6);
    EXPECT_EQ(h.Cell(2, 1).bg, 4);
    EXPECT_EQ(h.Cell(30, 25).bg, 4);
    EXPECT_EQ(h.CursorColumn(), 1);
    EXPECT_EQ(h.CursorRow(), 1);
    EXPECT_TRUE(h.CursorVisible());
  });
  // No box yet: the message, and nothing is written.
  h.F(2).Check([&] {
    EXPECT_TRUE(h.Shows("Die Area ist ungültig."_cp)) << h.Dump();
    EXPECT_FALSE(h.CursorVisible());
    EXPECT_EQ(ValueOf(AreaCount()), 3);
  });
  h.Enter().Check([&] {
    EXPECT_FALSE(h.Shows("Die Area ist ungültig."_cp)) << h.Dump();
    EXPECT_TRUE(h.CursorVisible());
  });
  h.Right().Keys("b ").Right().Keys("4 ").F(2);
  h.Check([&] {
    EXPECT_TRUE(h.Shows("  4 Areas.")) << h.Dump();
    EXPECT_FALSE(h.CursorVisible());
  });
  h.Esc();
  ASSERT_EQ(RunEditor(), RunEnd::Returned);
  EXPECT_FALSE(h.CursorVisible());

  EXPECT_EQ(ValueOf(AreaCount()), 4);
  EXPECT_EQ(SizeOf(kWorldFile), 11 + 4 * 750);
  AreaGrid expected = NewAreaGrid();
  expected.At(2, 1) = 21;
  expected.At(3, 1) = 34;
  EXPECT_EQ(ValueOf(ReadArea(4)), expected);
  for (int n = 1; n <= 3; ++n) EXPECT_EQ(ValueOf(ReadArea(static_cast<std::uint8_t>(n))), world.areas[n - 1]) << n;
  EXPECT_EQ(ReadBytes(kHighscoreFile), highscoresBefore);
  EXPECT_TRUE(ValueOf(CheckWorldPassword("GEHEIM")));
}

// Another instance of the game in the same game directory, as a process of its own: it opens the
// world and saves a new area in its editor (a box two cells right of the start, its target behind
// it). True when its editor ended as it should.
bool AnotherInstanceSavesANewArea() {
  const pid_t child = fork();
  if (child == 0) {
    EXPECT_TRUE(CloseWorld());  // the handle of the parent
    bool ok = static_cast<bool>(OpenWorld("TEST"));
    Headless other;
    other.Enter().Right().Right().Keys("b ").Right().Keys("4 ").F(2).Esc();
    ok = ok && RunEditor() == RunEnd::Returned && other.Exhausted();
    _exit(ok ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return child > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

AreaGrid NewAreaWith(std::initializer_list<std::pair<int, CellCode>> cellsInRow1) {
  AreaGrid grid = NewAreaGrid();
  for (const auto& [x, code] : cellsInRow1) grid.At(x, 1) = code;
  return grid;
}

// The editor is open on a new area 4 while another instance saves its own new area 4: F2 puts
// this one behind it, as area 5, and both are kept.
TEST(RunAreaEditor, ANewAreaGoesBehindTheOneAnotherInstanceSavedMeanwhile) {
  World world(3);
  Headless h;
  h.Enter().Check([&] {
    EXPECT_EQ(h.Row(1, 31, 36), "Area 4");
    ASSERT_TRUE(AnotherInstanceSavesANewArea());
    EXPECT_EQ(ValueOf(AreaCount()), 4);
  });
  h.Right().Keys("b ").Right().Keys("4 ").F(2).Check([&] {
    EXPECT_TRUE(h.Shows("  5 Areas.")) << h.Dump();
    EXPECT_TRUE(h.Shows("neue Area (Area 6) erstellen")) << h.Dump();
  });
  h.Esc();
  ASSERT_EQ(RunEditor(), RunEnd::Returned);
  ASSERT_EQ(ValueOf(AreaCount()), 5);
  for (int n = 1; n <= 3; ++n) EXPECT_EQ(ValueOf(ReadArea(static_cast<std::uint8_t>(n))), world.areas[n - 1]) << n;
  EXPECT_EQ(ValueOf(ReadArea(4)), NewAreaWith({{3, 21}, {4, 34}}));
  EXPECT_EQ(ValueOf(ReadArea(5)), NewAreaWith({{2, 21}, {3, 34}}));
}

// The world reached 255 areas while the new area 255 was edited: F2 says the world is full and
// editing goes on with the area as it was; F2 again says so again, and Esc leaves it unsaved.
TEST(RunAreaEditor, ANewAreaInAWorldThatFilledMeanwhileStaysOpen) {
  World world(254);
  const AreaGrid added = PlayableArea(32);
  Headless h;
  h.Enter().Check([&] {
    EXPECT_EQ(h.Row(1, 31, 38), "Area 255");
    ASSERT_TRUE(
        AddWorldAreas("TEST", "GEHEIM", [&](const std::vector<AreaGrid>&) { return std::vector<AreaGrid>{added}; }));
  });
  h.Right().Keys("b ").Right().Keys("4 ").F(2).Check([&] {
    EXPECT_TRUE(h.Shows("Die Welt ist voll.")) << h.Dump();
    EXPECT_FALSE(h.CursorVisible());
  });
  h.Enter().Check([&] {
    EXPECT_FALSE(h.Shows("Die Welt ist voll.")) << h.Dump();
    EXPECT_EQ(h.Cell(2, 1).glyph, 0xFE);  // the box is still there
    EXPECT_EQ(h.CursorColumn(), 1);       // on the start
    EXPECT_EQ(h.CursorRow(), 1);
    EXPECT_TRUE(h.CursorVisible());
  });
  h.F(2).Check([&] { EXPECT_TRUE(h.Shows("Die Welt ist voll.")) << h.Dump(); });
  h.Enter().Esc().Check([&] {
    EXPECT_TRUE(h.Shows("  255 Areas.")) << h.Dump();
    EXPECT_FALSE(h.Shows("neue Area")) << h.Dump();
  });
  h.Esc();
  ASSERT_EQ(RunEditor(), RunEnd::Returned);
  EXPECT_EQ(ValueOf(AreaCount()), 255);
  EXPECT_EQ(SizeOf(kWorldFile), 11 + 255 * 750);
  EXPECT_EQ(ValueOf(ReadArea(255)), added);
  EXPECT_EQ(ValueOf(ReadArea(254)), world.areas[253]);
}

TEST(RunAreaEditor, EscDropsTheChanges) {
  World world(2);
  const auto before = ReadBytes(kWorldFile);
  Headless h;
  // A new area left with Esc is not created; an edited one stays as it was.
  h.Enter().Keys("d ").Esc();
  h.Down().Keys("2").Enter().Keys("d ").Right().Keys(" ").F(1).Esc();
  h.Esc();
  ASSERT_EQ(RunEditor(), RunEnd::Returned);
  EXPECT_EQ(ReadBytes(kWorldFile), before);
}

TEST(RunAreaEditor, AnEditedAreaIsWrittenInPlace) {
  World world(3);
  Headless h;
  h.Down().Keys("2").Enter().Check([&] {
    EXPECT_EQ(h.Row(1, 31, 36), "Area 2");
    EXPECT_EQ(h.CursorColumn(), 2);  // on the start
    EXPECT_EQ(h.CursorRow(), 2);
  });
  // Two walls below the start; the second F2 is on a shaped, playable area.
  h.Down().Keys("d ").Right().Keys(" ").F(2);
  h.Esc();
  ASSERT_EQ(RunEditor(), RunEnd::Returned);
  EXPECT_EQ(ValueOf(AreaCount()), 3);
  AreaGrid expected = world.areas[1];
  expected.At(2, 3) = 131;
  expected.At(3, 3) = 131;
  EXPECT_EQ(ValueOf(ReadArea(2)), expected);
  EXPECT_EQ(ValueOf(ReadArea(1)), world.areas[0]);
  EXPECT_EQ(ValueOf(ReadArea(3)), world.areas[2]);
}

TEST(RunAreaEditor, TheCursorGoesToTheLastStart) {
  World world(1);
  AreaGrid noStart = PlayableArea();
  noStart.At(2, 2) = 31;
  EXPECT_TRUE(WriteArea(2, noStart));
  Headless h;
  // Area 1 gets a second start further down: refused, and the cursor is on the lower one.
  h.Down().Keys("1").Enter().Down().Down().Down().Keys("a ").Up().Up().F(2).Enter().Check([&] {
    EXPECT_EQ(h.CursorColumn(), 2);
    EXPECT_EQ(h.CursorRow(), 5);
  });
  h.Esc();
  // Area 2 has no start: the cursor starts in the top-left corner.
  h.Down().Keys("2").Enter().Check([&] {
    EXPECT_EQ(h.CursorColumn(), 1);
    EXPECT_EQ(h.CursorRow(), 1);
  });
  h.Esc().Esc();
  ASSERT_EQ(RunEditor(), RunEnd::Returned);
  EXPECT_EQ(ValueOf(ReadArea(1)), world.areas[0]);
}

}  // namespace
}  // namespace morvane
