// The game directory against what happens around the program: symbolic links at game file names,
// an instance ended in the middle of a removal, and another instance waiting for a lock while
// this one waits for a key.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <map>

#include "platform/console.h"
#include "platform/process.h"
#include "storage/highscores.h"
#include "storage/name_lists.h"
#include "storage/remove_world_data.h"
#include "storage/rename.h"
#include "storage_fixture.h"

namespace morvane {
namespace {

namespace fs = std::filesystem;

using Files = std::map<std::string, Bytes>;

Files Snapshot() {
  Files files;
  for (const char* dir : {"welt", "user"}) {
    for (const auto& entry : fs::directory_iterator(dir))
      files[std::string(dir) + "/" + entry.path().filename().string()] = ReadBytes(entry.path());
  }
  return files;
}

void Restore(const Files& files) {
  for (const char* dir : {"welt", "user"}) {
    for (const auto& entry : fs::directory_iterator(dir)) fs::remove(entry.path());
  }
  for (const auto& [path, bytes] : files) WriteBytes(path, bytes);
}

// The exit status of a child, or -1 when it has not ended within `ms` (it is then killed).
int WaitFor(pid_t child, int ms) {
  for (int waited = 0; waited <= ms; waited += 5) {
    int status = 0;
    if (waitpid(child, &status, WNOHANG) == child) return WIFEXITED(status) ? WEXITSTATUS(status) : 200;
    usleep(5000);
  }
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  return -1;
}

// Runs `body` headless in a child process; its status is 0 when it returned true and no expectation
// failed in it, 1 otherwise, or the status the program ended with (on a signal).
template <typename Body>
pid_t InChild(Body body) {
  const pid_t child = fork();
  if (child == 0) {
    Headless screen;
    bool ok = false;
    RunResult result = RunHeadless([&] { ok = body(screen); });
    _exit(result.end == RunEnd::Returned ? (ok && !::testing::Test::HasFailure() ? 0 : 1) : result.status);
  }
  return child;
}

class DataSafety : public StorageTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CreateWorld("WELT", "wpw"));
    EXPECT_TRUE(WriteArea(1, FilledGrid(31)));
    ASSERT_TRUE(OpenUserFiles("ANNA", true, "pw"));
    EXPECT_TRUE(WriteUserBestTimes("WELT", 1, {700, 0, 0, 0, 0}));
    EXPECT_TRUE(WriteSavedGame("GONE", {FilledGrid(33), 1, 5}));
    EXPECT_TRUE(CloseUserFiles());
    EXPECT_TRUE(CloseWorld());
  }
};

// Every position of a link × the operation that meets it: the file outside the game directory
// keeps its bytes; a temporary name is made anew beside it (the link goes), every other name
// ends as a file that cannot be opened (DOS error 5).
TEST_F(DataSafety, NoGameFileIsWrittenThroughASymbolicLink) {
  enum class Op { Remove, CreateUser, CreateWorld, OpenWorld, Login };
  struct Case {
    const char* link;
    Op op;
    bool refused;  // the file cannot be opened (5), or a new name is taken by the link
  } cases[] = {
      {"user/temp.tsr", Op::Remove, false},    {"user/temp.ttc", Op::Remove, false},
      {"user/temp.tin", Op::Remove, false},    {"user/temp.tus", Op::Remove, false},
      {"user/BOB.usr", Op::CreateUser, true},  {"user/BOB.utc", Op::CreateUser, true},
      {"user/BOB.uin", Op::CreateUser, true},  {"welt/NEU.wlt", Op::CreateWorld, true},
      {"welt/NEU.whs", Op::CreateWorld, true}, {"welt/LINK.wlt", Op::OpenWorld, true},
      {"user/ANNA.usr", Op::Login, true},
  };
  const Bytes outside = {42, 43, 44};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    const Files files = Snapshot();
    WriteBytes("../outside", outside);
    WriteBytes("welt/LINK.whs", {});
    if (c.op == Op::Login) fs::rename(c.link, "user/ANNA.real");
    fs::create_symlink(fs::absolute("../outside"), c.link);
    FileOutcome outcome;
    [&] {
      switch (c.op) {
        case Op::Remove:
          ASSERT_TRUE(OpenWorld("WELT"));
          ASSERT_TRUE(OpenUserFiles("ANNA", false, "pw"));
          outcome = RemoveWorldData("GONE", "pw");
          EXPECT_EQ(ValueOf(FindWorldEntry("GONE")), -1);
          EXPECT_EQ(ValueOf(ReadUserBestTimes("WELT", 1))[0], 700);
          break;
        case Op::CreateUser: outcome = OpenUserFiles("BOB", true, "b"); break;
        case Op::CreateWorld: outcome = CreateWorld("NEU", "n"); break;
        case Op::OpenWorld: outcome = OpenWorld("LINK"); break;
        case Op::Login: outcome = OpenUserFiles("ANNA", false, "pw"); break;
      }
    }();
    EXPECT_EQ(ReadBytes("../outside"), outside);
    EXPECT_EQ(!outcome, c.refused);
    if (c.refused && (c.op == Op::CreateUser || c.op == Op::CreateWorld)) {
      EXPECT_EQ(outcome.end, FileEnd::NameTaken);
    } else if (c.refused) {
      EXPECT_EQ(outcome.end, FileEnd::OpenFailed);
      EXPECT_EQ(outcome.code, 5);
    }
    if (!c.refused) {
      EXPECT_FALSE(fs::is_symlink(c.link));
    }
    EXPECT_TRUE(CloseUserFiles());
    EXPECT_TRUE(CloseWorld());
    fs::remove(c.link);
    if (c.op == Op::Login) fs::rename("user/ANNA.real", c.link);
    Restore(files);
  }
}

// A `welt` or `user` directory that is itself a link is followed as any directory above is.
TEST_F(DataSafety, GameDirectoriesThatAreLinksKeepWorking) {
  fs::rename("user", "user.real");
  fs::rename("welt", "welt.real");
  fs::create_directory_symlink("user.real", "user");
  fs::create_directory_symlink("welt.real", "welt");
  [] {
    ASSERT_TRUE(OpenWorld("WELT"));
    ASSERT_TRUE(OpenUserFiles("ANNA", false, "pw"));
    EXPECT_TRUE(RemoveWorldData("GONE", "pw"));
    EXPECT_EQ(ValueOf(FindWorldEntry("GONE")), -1);
    EXPECT_TRUE(RenameUser("BERTA", "pw"));
    EXPECT_TRUE(RenameWorld("WELT", "NEU", "wpw"));
    EXPECT_TRUE(CloseWorld());
    EXPECT_TRUE(CreateWorld("ZWEI", "z"));
  }();
  EXPECT_EQ(SizeOf("user.real/BERTA.usr"), 11 + 46);
  EXPECT_EQ(SizeOf("welt.real/NEU.wlt"), 761);
  EXPECT_EQ(SizeOf("welt.real/ZWEI.wlt"), 11);
}

int gStopAt = 0;
void StopAt(int step) {
  if (step == gStopAt) _exit(9);
}

// An instance ended after each step of a removal: the next start finishes it (or keeps the old
// files), and the user is listed with the old or the new data, whole, and no temporary file left.
TEST_F(DataSafety, ARemovalEndedAtAnyStepIsFinishedAtTheNextStart) {
  const Files files = Snapshot();
  for (int step = 1; step <= 9; ++step) {
    SCOPED_TRACE("ended after step " + std::to_string(step));
    Restore(files);
    gStopAt = step;
    const pid_t child = InChild([](Headless&) {
      SetRemovalStepHook(StopAt);
      if (!OpenUserFiles("ANNA", false, "pw")) return false;
      return static_cast<bool>(RemoveWorldData("GONE", "pw"));
    });
    EXPECT_EQ(WaitFor(child, 10000), 9);
    [&] {
      EXPECT_TRUE(FinishInterruptedRemoval());
      NameList users;
      ListUsers(users);
      EXPECT_EQ(NameCount(users), 1);
      DisposeNameList(users);
      ASSERT_TRUE(OpenWorld("WELT"));
      ASSERT_TRUE(OpenUserFiles("ANNA", false, "pw"));
      EXPECT_EQ(ValueOf(ReadUserBestTimes("WELT", 1))[0], 700);
      // Before the first old file went the old files are kept; after it, the removal is done.
      EXPECT_EQ(ValueOf(HasSavedGame("GONE")), step <= 2);
      EXPECT_EQ(ValueOf(FindWorldEntry("GONE")) >= 0, step <= 2);
    }();
    for (const char* temp : {"user/temp.tsr", "user/temp.ttc", "user/temp.tin", "user/temp.tus"}) {
      EXPECT_FALSE(fs::exists(temp)) << temp;
    }
    EXPECT_TRUE(CloseUserFiles());
    EXPECT_TRUE(CloseWorld());
  }
}

// One instance's password change ends with a wrong password, and the instance waits for Enter (as
// under the message the screens then show); another instance reads the same world meanwhile, and
// a third, waiting for a lock held elsewhere, ends at once on SIGTERM as at a key wait.
TEST_F(DataSafety, NoLockIsHeldWhileABoxWaitsAndALockWaitEndsOnASignal) {
  int inBox[2], go[2];
  ASSERT_EQ(pipe(inBox), 0);
  ASSERT_EQ(pipe(go), 0);
  const pid_t waiting = InChild([&](Headless& screen) {
    screen
        .Check([&] {
          [[maybe_unused]] ssize_t n = write(inBox[1], "b", 1);
          char byte;
          n = read(go[0], &byte, 1);
        })
        .Enter();
    if (!OpenWorld("WELT")) return false;
    const FileOutcome changed = ChangeWorldPassword("falsch", "neu");
    ReadKeyEvent();
    return changed.end == FileEnd::InvalidPassword;
  });
  char byte;
  ASSERT_EQ(read(inBox[0], &byte, 1), 1);
  const pid_t reader = InChild([](Headless&) { return OpenWorld("WELT") && ValueOf(ReadArea(1)) == FilledGrid(31); });
  EXPECT_EQ(WaitFor(reader, 5000), 0);
  ASSERT_EQ(write(go[1], "g", 1), 1);
  EXPECT_EQ(WaitFor(waiting, 5000), 0);

  const int held = open("welt/WELT.wlt", O_RDONLY);
  ASSERT_EQ(flock(held, LOCK_EX), 0);
  const pid_t blocked = InChild([](Headless&) {
    InstallSignalHandlers();
    return OpenWorld("WELT") && ValueOf(ReadArea(1)) == FilledGrid(31);
  });
  usleep(200000);
  kill(blocked, SIGTERM);
  EXPECT_EQ(WaitFor(blocked, 2000), 128 + SIGTERM);
  close(held);
  for (int fd : {inBox[0], inBox[1], go[0], go[1]}) close(fd);
}

}  // namespace
}  // namespace morvane
