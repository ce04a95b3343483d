#pragma once
// A world of hand-made areas in a temporary game directory, with the headless screen.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "core/area_grid.h"
#include "core/cp437.h"
#include "storage/user_files.h"
#include "storage/world_file.h"
#include "testing/file_results.h"
#include "testing/headless.h"
#include "testing/temp_dir.h"

namespace morvane {

using testing::ValueOf;

// An area walled in everywhere but row 2, whose cells from column 1 on are given by a picture:
// '#' wall, 'S' start, 'X' start on unstable ground, 'B' box, '*' box on a target, 'T' target,
// '.' floor, 'U' unstable floor, 'L' lava.
inline AreaGrid Corridor(std::string_view picture) {
  AreaGrid grid;
  grid.cells.fill(151);
  int x = 1;
  for (char c : picture) {
    CellCode code = 151;
    switch (c) {
      case 'S': code = 11; break;
      case 'X': code = 12; break;
      case 'B': code = 21; break;
      case '*': code = 24; break;
      case 'T': code = 34; break;
      case '.': code = 31; break;
      case 'U': code = 32; break;
      case 'L': code = 33; break;
      default: break;
    }
    grid.At(x++, 2) = code;
  }
  return grid;
}

class PlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h_.SetPollAdvance(0);          // the clock moves only where the script says so
    SetCursorShape(CursorHidden);  // as the program runs
    ASSERT_TRUE(CreateWorld("WELT", "pw"));
  }
  void TearDown() override {
    EXPECT_TRUE(CloseUserFiles());
    EXPECT_TRUE(CloseWorld());
  }
  void Register(const NameString& name = "ANNA") { ASSERT_TRUE(OpenUserFiles(name, true, "pw")); }
  void AddArea(const AreaGrid& grid) {
    EXPECT_TRUE(WriteArea(static_cast<std::uint8_t>(ValueOf(AreaCount()) + 1), grid));
  }

  testing::TempDir dir_;
  Headless h_;
};

}  // namespace morvane
