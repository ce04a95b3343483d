#include "storage/name_lists.h"

#include <algorithm>

#include "storage_fixture.h"

namespace morvane {
namespace {

using NameLists = StorageTest;

std::vector<std::string> Sorted(const NameList& list) {
  std::vector<std::string> names = list.names;
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(NameLists, WorldsAreListedOnceByBaseNameAndUnopenableNamesAreLeftOut) {
  for (const char* name :
       {"welt/ALPHA.wlt", "welt/ALPHA.whs", "welt/B_~.wlt", "welt/lower.wlt", "welt/EIGHT888.wlt", "welt/NINECHARS.wlt",
        "welt/TAB\t.wlt", "welt/DEL\x7F.wlt", "welt/\xC3\xA4.wlt", "welt/CAPS.WLT", "welt/OLD.wlt~", "welt/.wlt"}) {
    WriteBytes(name, {});
  }
  std::filesystem::create_directory("welt/FOLDER.wlt");
  NameList list;
  ListWorlds(list);
  // CAPS.WLT as copied through a file system that ignores case; a name of bytes above 127 that
  // no player could type is listed too.
  EXPECT_EQ(Sorted(list),
            (std::vector<std::string>{"ALPHA", "B_~", "CAPS", "EIGHT888", "FOLDER", "lower", "\xC3\xA4"}));
  EXPECT_EQ(list.cursor, -1);
}

TEST_F(NameLists, UsersAreListedByTheirDataFile) {
  for (const char* name : {"user/OTTO.usr", "user/OTTO.utc", "user/OTTO.uin", "user/temp.tsr", "user/ANNA.usr",
                           "user/Gast.usr", "user/GAST.usr"}) {
    WriteBytes(name, {});
  }
  NameList list;
  AppendName(list, "OLD");
  ListUsers(list);  // a new list replaces the old one; a file under the guest's name is no user
  EXPECT_EQ(Sorted(list), (std::vector<std::string>{"ANNA", "GAST", "OTTO"}));
}

TEST_F(NameLists, AMissingFolderGivesAnEmptyList) {
  std::filesystem::remove("welt");
  NameList list;
  ListWorlds(list);
  EXPECT_EQ(NameCount(list), 0);
}

TEST_F(NameLists, AUsersWorldsComeInIndexOrder) {
  ASSERT_TRUE(OpenUserFiles("OTTO", true, "pw"));
  UserToc toc;
  for (const char* world : {"MITTE", "ANFANG", "ENDE"}) ValueOf(AddWorldEntry(world, toc));
  NameList list;
  EXPECT_TRUE(ListUserWorlds(list));
  EXPECT_EQ(list.names, (std::vector<std::string>{"ANFANG", "ENDE", "MITTE"}));
  EXPECT_TRUE(CloseUserFiles());
  ASSERT_TRUE(OpenUserFiles("LEER", true, "pw"));
  EXPECT_TRUE(ListUserWorlds(list));
  EXPECT_EQ(NameCount(list), 0);
}

}  // namespace
}  // namespace morvane
