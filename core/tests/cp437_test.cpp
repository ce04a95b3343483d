/*
 * Checks the code page conversion in both directions and the cursor rules of the name list.
 */
#include <gtest/gtest.h>

#include "core/cp437.h"
#include "core/name_list.h"

namespace morvane {
namespace {

TEST(Cp437, GermanTextAndSymbolsBecomeTheirBytes) {
  EXPECT_EQ("äöüÄÖÜß"_cp, "\x84\x94\x81\x8E\x99\x9A\xE1");
  EXPECT_EQ("☺☻■▲▼↑↓→←"_cp, "\x01\x02\xFE\x1E\x1F\x18\x19\x1A\x1B");
  EXPECT_EQ("TemporΣr"_cp, "Tempor\xE4r");
  EXPECT_EQ("┌─┐│└┘╬"_cp, "\xDA\xC4\xBF\xB3\xC0\xD9\xCE");
  EXPECT_EQ(Cp437ToUtf8("\x01 \x84"), "☺ ä");
}

TEST(NameListTest, CursorWalksBothWaysAndAppendingKeepsIt) {
  NameList list;
  AppendName(list, "A");
  AppendName(list, "B");
  RewindList(list);
  // Stored as eight letters; the cursor set before it stays on A.
  AppendName(list, "CCCCCCCCCC");
  EXPECT_EQ(CurrentName(list), "A");
  EXPECT_FALSE(HasPrevName(list));
  NextName(list);
  // Two steps from index 0 reach index 2, the last of the three names.
  NextName(list);
  EXPECT_EQ(CurrentName(list), "CCCCCCCC");
  EXPECT_FALSE(HasNextName(list));
  PrevName(list);
  EXPECT_EQ(CurrentName(list), "B");
  NewNameList(list);
  // Rewinding an emptied list leaves the cursor at -1, so there is no next name.
  RewindList(list);
  EXPECT_EQ(NameCount(list), 0);
  EXPECT_FALSE(HasNextName(list));
}

}  // namespace
}  // namespace morvane
