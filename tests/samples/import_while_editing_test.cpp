// A level imported while the area editor is open on a new area: the imported area stays, and the
// new one is saved behind it.
#include <gtest/gtest.h>

#include <sstream>
#include <string_view>

#include "editor/area_editor.h"
#include "storage/world_file.h"
#include "testing/file_results.h"
#include "testing/headless.h"
#include "testing/temp_dir.h"
#include "tools/import.h"

namespace morvane {
namespace {

using testing::ValueOf;

constexpr std::string_view kLevel =
    "#####\n"
    "#@$.#\n"
    "#####\n";

TEST(ImportWhileEditing, TheImportedAreaAndTheNewOneAreBothKept) {
  testing::TempDir dir;
  testing::WriteBytes("level.txt", std::vector<std::uint8_t>(kLevel.begin(), kLevel.end()));
  ASSERT_TRUE(CreateWorld("KISTEN", "pw"));
  AreaGrid first = NewAreaGrid();
  first.At(2, 1) = 21;
  first.At(3, 1) = 34;
  EXPECT_TRUE(WriteArea(1, first));
  EXPECT_TRUE(WriteArea(2, first));

  Headless h;
  AreaGrid imported;
  h.Enter().Check([&] {
    EXPECT_EQ(h.Row(1, 31, 36), "Area 3") << h.Dump();
    std::ostringstream out, err;
    ASSERT_EQ(RunImport({".", "KISTEN", "pw", {"level.txt"}}, out, err), 0) << err.str();
    EXPECT_EQ(out.str(), "KISTEN: 1 area appended, 3 in all\n");
    imported = ValueOf(ReadArea(3));
  });
  // A box below the start, its target below it.
  h.Down().Keys("b ").Down().Keys("4 ").F(2).Check([&] {
    EXPECT_TRUE(h.Shows("  4 Areas.")) << h.Dump();
    EXPECT_TRUE(h.Shows("neue Area (Area 5) erstellen")) << h.Dump();
  });
  h.Esc();
  ASSERT_EQ(RunHeadless([] { RunAreaEditor(); }).end, RunEnd::Returned);
  EXPECT_TRUE(h.Exhausted());

  ASSERT_EQ(ValueOf(AreaCount()), 4);
  EXPECT_EQ(ValueOf(ReadArea(1)), first);
  EXPECT_EQ(ValueOf(ReadArea(2)), first);
  EXPECT_EQ(ValueOf(ReadArea(3)), imported);
  EXPECT_NE(imported, first);
  AreaGrid made = NewAreaGrid();
  made.At(1, 2) = 21;
  made.At(1, 3) = 34;
  EXPECT_EQ(ValueOf(ReadArea(4)), made);
  EXPECT_TRUE(CloseWorld());
}

}  // namespace
}  // namespace morvane
