// Two instances of the program in one game directory, as two processes that change the same files
// at the same time: every change is made on the files as they are at that moment, none is lost,
// and the user's index stays sorted with one entry per world.
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <tuple>

#include "storage/highscores.h"
#include "storage/name_lists.h"
#include "storage/remove_world_data.h"
#include "storage_fixture.h"

namespace morvane {
namespace {

constexpr int kRounds = 150;

// Runs `body` in two child processes that start together; true when both ended with status 0: the
// body returned true and no expectation failed in it.
bool InTwoProcesses(const std::function<bool(int instance)>& body) {
  int go[2];
  if (pipe(go) != 0) return false;
  pid_t children[2];
  for (int instance = 0; instance < 2; ++instance) {
    children[instance] = fork();
    if (children[instance] == 0) {
      close(go[1]);
      char byte;
      [[maybe_unused]] ssize_t got = read(go[0], &byte, 1);  // both wait for the start
      const bool ok = body(instance);
      _exit(ok && !::testing::Test::HasFailure() ? 0 : 1);
    }
  }
  close(go[0]);
  close(go[1]);  // the start: both reads return
  bool ok = true;
  for (pid_t child : children) {
    int status = 0;
    waitpid(child, &status, 0);
    ok = ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  return ok;
}

class TwoInstancesTest : public StorageTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CreateWorld("WELT", ""));
    EXPECT_TRUE(WriteArea(1, FilledGrid(33)));
    EXPECT_TRUE(CloseWorld());
    for (const char* user : {"ANNA", "BERT"}) {
      ASSERT_TRUE(OpenUserFiles(user, true, "pw"));
      EXPECT_TRUE(CloseUserFiles());
    }
  }
};

// Each change counts one up in the first place of the list; a change made on a list read before the
// other instance wrote would lose the other's count.
TEST_F(TwoInstancesTest, TwoPlayersFinishingTheSameAreaBothKeepTheirEntries) {
  EXPECT_TRUE(InTwoProcesses([](int instance) {
    if (!OpenWorld("WELT") || !OpenUserFiles(instance == 0 ? "ANNA" : "BERT", false, "pw")) return false;
    for (int i = 0; i < kRounds; ++i) {
      EXPECT_TRUE(UpdateAreaHighscores(1, [&](AreaHighscores& list) {
        list[0].name = "COUNT";
        list[0].time += 1;
        list[1 + instance].name = instance == 0 ? "ANNA" : "BERT";
        list[1 + instance].time = i + 1;
      }));
    }
    EXPECT_TRUE(CloseUserFiles());
    EXPECT_TRUE(CloseWorld());
    return true;
  }));
  ASSERT_TRUE(OpenWorld("WELT"));
  const AreaHighscores list = ValueOf(ReadAreaHighscores(1));
  EXPECT_EQ(list[0].time, 2 * kRounds);
  EXPECT_EQ(list[1], (HighscoreEntry{"ANNA", kRounds}));
  EXPECT_EQ(list[2], (HighscoreEntry{"BERT", kRounds}));
}

// One user logged in twice: both instances count the same best times up, and each saves games of
// worlds of its own, so that index entries are inserted by both at the same time.
TEST_F(TwoInstancesTest, TwoInstancesOfOneUserNeverCorruptItsFiles) {
  EXPECT_TRUE(InTwoProcesses([](int instance) {
    if (!OpenWorld("WELT") || !OpenUserFiles("ANNA", false, "pw")) return false;
    for (int i = 0; i < kRounds; ++i) {
      EXPECT_TRUE(UpdateUserBestTimes("WELT", 1, [](UserBestTimes& times) { times[0] += 1; }));
      if (i % 5 == 0) {
        const std::string world = std::string(instance == 0 ? "A" : "B") + std::to_string(i);
        EXPECT_TRUE(WriteSavedGame(world, {FilledGrid(33), 1, i + 1}));
      }
    }
    EXPECT_TRUE(CloseUserFiles());
    EXPECT_TRUE(CloseWorld());
    return true;
  }));
  ASSERT_TRUE(OpenWorld("WELT"));
  ASSERT_TRUE(OpenUserFiles("ANNA", false, "pw"));
  EXPECT_EQ(ValueOf(ReadUserBestTimes("WELT", 1))[0], 2 * kRounds);
  NameList worlds;
  EXPECT_TRUE(ListUserWorlds(worlds));
  EXPECT_EQ(NameCount(worlds), 1 + 2 * kRounds / 5);
  RewindList(worlds);
  std::string previous;
  for (int i = 0; i < NameCount(worlds); ++i) {
    const std::string name = CurrentName(worlds);
    EXPECT_LT(previous, name);
    previous = name;
    if (name != "WELT") {
      EXPECT_TRUE(ValueOf(HasSavedGame(name))) << name;
      EXPECT_EQ(ValueOf(ReadSavedGame(name)).time, std::stoi(name.substr(1)) + 1) << name;
    }
    if (HasNextName(worlds)) NextName(worlds);
  }
  DisposeNameList(worlds);
}

// Both instances add new areas to the world at once: each area goes behind the last one on disk,
// so every area of both is there, each instance's in its own order.
TEST_F(TwoInstancesTest, TwoInstancesAppendingAreasKeepEveryArea) {
  constexpr int kAreas = 100;
  EXPECT_TRUE(InTwoProcesses([](int instance) {
    if (!OpenWorld("WELT")) return false;
    for (int i = 0; i < kAreas; ++i) {
      AreaGrid grid = FilledGrid(31);
      grid.cells[0] = static_cast<CellCode>(instance);
      grid.cells[1] = static_cast<CellCode>(i);
      const FileResult<std::uint8_t> n = AppendArea(grid);
      if (!n.outcome || ValueOf(ReadArea(n.value)) != grid) return false;
    }
    EXPECT_TRUE(CloseWorld());
    return true;
  }));
  ASSERT_TRUE(OpenWorld("WELT"));
  ASSERT_EQ(ValueOf(AreaCount()), 1 + 2 * kAreas);
  EXPECT_EQ(ValueOf(ReadArea(1)), FilledGrid(33));
  int next[2] = {0, 0};
  for (int n = 2; n <= 1 + 2 * kAreas; ++n) {
    const AreaGrid grid = ValueOf(ReadArea(static_cast<std::uint8_t>(n)));
    ASSERT_LT(grid.cells[0], 2) << n;
    EXPECT_EQ(grid.cells[1], next[grid.cells[0]]++) << n;
  }
}

// While one instance removes a world's data again and again (each time the three files are
// rebuilt and replaced), the other goes on counting: it follows the new files, and no count
// written into the replaced ones is lost.
TEST_F(TwoInstancesTest, AnInstanceFollowsTheFilesTheOtherRebuilt) {
  constexpr int kRemovals = 15;
  EXPECT_TRUE(InTwoProcesses([](int instance) {
    if (!OpenWorld("WELT") || !OpenUserFiles("ANNA", false, "pw")) return false;
    if (instance == 0) {
      for (int i = 0; i < kRemovals; ++i) {
        EXPECT_TRUE(WriteSavedGame("GONE", {FilledGrid(33), 1, 5}));
        if (!RemoveWorldData("GONE", "pw")) return false;
        usleep(2000);
      }
    } else {
      for (int i = 0; i < kRounds; ++i) {
        EXPECT_TRUE(UpdateUserBestTimes("WELT", 1, [](UserBestTimes& times) { times[0] += 1; }));
        usleep(200);
      }
    }
    EXPECT_TRUE(CloseUserFiles());
    EXPECT_TRUE(CloseWorld());
    return true;
  }));
  ASSERT_TRUE(OpenWorld("WELT"));
  ASSERT_TRUE(OpenUserFiles("ANNA", false, "pw"));
  EXPECT_EQ(ValueOf(ReadUserBestTimes("WELT", 1))[0], kRounds);
  EXPECT_EQ(ValueOf(FindWorldEntry("GONE")), -1);
}

// Two users removing world data at the same moment share the temporary files: one waits for the
// other, and each user's files end with that user's own password and data.
TEST_F(TwoInstancesTest, TwoUsersRemovingAtOnceKeepTheirOwnFiles) {
  ASSERT_TRUE(OpenUserFiles("BERT", false, "pw"));
  ASSERT_TRUE(ChangeUserPassword("pw", "bertpw"));
  EXPECT_TRUE(CloseUserFiles());
  EXPECT_TRUE(InTwoProcesses([](int instance) {
    const char* user = instance == 0 ? "ANNA" : "BERT";
    const char* password = instance == 0 ? "pw" : "bertpw";
    if (!OpenWorld("WELT") || !OpenUserFiles(user, false, password)) return false;
    const Centiseconds mine = instance == 0 ? 1000 : 2000;
    for (int i = 0; i < kRounds; ++i) {
      EXPECT_TRUE(WriteSavedGame("GONE", {FilledGrid(33), 1, 5}));
      EXPECT_TRUE(WriteUserBestTimes("WELT", 1, {mine + i, 0, 0, 0, 0}));
      if (!RemoveWorldData("GONE", password)) return false;
      if (ValueOf(ReadUserBestTimes("WELT", 1))[0] != mine + i || ValueOf(FindWorldEntry("GONE")) != -1) return false;
    }
    EXPECT_TRUE(CloseUserFiles());
    EXPECT_TRUE(CloseWorld());
    return true;
  }));
  ASSERT_TRUE(OpenWorld("WELT"));
  for (const auto& [user, password, mine] : {std::tuple{"ANNA", "pw", 1000}, std::tuple{"BERT", "bertpw", 2000}}) {
    EXPECT_EQ(BytesAt("user/" + std::string(user) + ".usr", 0, 11), TextBlock(password, 10)) << user;
    ASSERT_TRUE(OpenUserFiles(user, false, password));
    EXPECT_EQ(ValueOf(ReadUserBestTimes("WELT", 1))[0], mine + kRounds - 1) << user;
    EXPECT_TRUE(CloseUserFiles());
  }
  EXPECT_FALSE(std::filesystem::exists("user/temp.tsr"));
}

}  // namespace
}  // namespace morvane
