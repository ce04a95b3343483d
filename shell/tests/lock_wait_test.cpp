// Waiting for a lock that another instance of the game holds (its player may have stopped it with
// Ctrl-Z): after a second the wait shows a message box over the screen, goes on by itself once the
// lock is free (the screen below as it was), and Esc there ends the game in order.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "core/cp437.h"
#include "platform/colours.h"
#include "platform/console.h"
#include "platform/files.h"
#include "screenkit/screen_mode.h"
#include "shell/game.h"
#include "storage/end_on_failure.h"
#include "storage/game_files.h"
#include "storage/user_files.h"
#include "storage/world_file.h"
#include "testing/file_results.h"
#include "testing/headless.h"
#include "testing/temp_dir.h"

namespace morvane {
namespace {

using testing::ValueOf;

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A lock held as another instance holds it: on an open file (or directory) of its own, which this
// process's operations wait for as for another process. It is given back by Release, and at the
// latest after `holdAtMost`, so that a wait that shows nothing ends and the test fails instead of
// hanging.
class OtherGame {
 public:
  explicit OtherGame(const std::string& path, std::chrono::milliseconds holdAtMost = 10s)
      : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
    EXPECT_GE(fd_, 0) << path;
    EXPECT_EQ(::flock(fd_, LOCK_EX | LOCK_NB), 0) << path;
    fallback_ = std::thread([this, holdAtMost] {
      std::unique_lock<std::mutex> lock(mutex_);
      changed_.wait_for(lock, holdAtMost, [this] { return released_; });
      ::flock(fd_, LOCK_UN);
    });
  }
  ~OtherGame() {
    Release();
    fallback_.join();
    ::close(fd_);
  }
  OtherGame(const OtherGame&) = delete;
  OtherGame& operator=(const OtherGame&) = delete;

  void Release() {
    ::flock(fd_, LOCK_UN);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      released_ = true;
    }
    changed_.notify_all();
  }

 private:
  int fd_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool released_ = false;
  std::thread fallback_;
};

// A row of the notice: the text between the box's side frames.
std::string BoxRow(const std::string& text) {
  return "\xB3" + Cp437(text) + std::string(38 - text.size(), ' ') + "\xB3";
}

void ExpectNoticeShown(const Headless& h) {
  EXPECT_EQ(h.Row(11), BoxRow("Ein anderer Spieler benutzt gerade")) << h.Dump();
  EXPECT_EQ(h.Row(12), BoxRow("diese Dateien."));
  EXPECT_EQ(h.Row(13), BoxRow("Bitte warten ..."));
  EXPECT_EQ(h.Row(14), BoxRow(""));
  EXPECT_EQ(h.Row(15), BoxRow("[Esc]: Spiel beenden"));
  EXPECT_EQ(h.Cell(1, 11).bg, colour::Blue);
  EXPECT_FALSE(h.CursorVisible());
}

void ExpectSameScreen(const TextScreen& got, const TextScreen& want) {
  EXPECT_TRUE(got.cells == want.cells);
  EXPECT_EQ(std::tie(got.winLeft, got.winTop, got.winRight, got.winBottom),
            std::tie(want.winLeft, want.winTop, want.winRight, want.winBottom));
  EXPECT_EQ(std::tie(got.cursorX, got.cursorY, got.cursorShape),
            std::tie(want.cursorX, want.cursorY, want.cursorShape));
  EXPECT_EQ(std::tie(got.fg, got.bg), std::tie(want.fg, want.bg));
}

class LockWaitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CreateWorld("WELT", ""));
    grid_.cells.fill(33);
    EXPECT_TRUE(WriteArea(1, grid_));
    ASSERT_TRUE(OpenUserFiles("ANNA", true, "pw"));
    UseLockWaitNotice();
  }
  void TearDown() override {
    SetLockWaitHooks({});
    static_cast<void>(CloseAllOpenFiles());
  }

  // A screen under the notice: a window of its own, colours, a visible cursor inside a field.
  static void DrawScreenBelow() {
    TextBackground(colour::Black);
    ClrScr();
    TextColor(colour::LightGreen);
    Write("   Morvane");
    Window(2, 4, 39, 21);
    TextColor(colour::Brown);
    TextBackground(colour::LightGray);
    GotoXY(5, 9);
    Write("UNTER DEM KASTEN");
    GotoXY(7, 9);
    SetCursorShape(CursorShown);
  }

  testing::TempDir dir_;
  Headless h_;
  AreaGrid grid_;
};

// Every lock the game waits for: the world's, the user's and the one of the names.
TEST_F(LockWaitTest, AfterASecondTheNoticeShowsAndTheGameGoesOnWhenTheLockIsFree) {
  const struct {
    const char* held;
    std::function<void()> operation;
    std::function<void()> check;
  } cases[] = {
      {"welt/WELT.wlt", [this] { EXPECT_EQ(ValueOf(ReadArea(1)), grid_); }, [] {}},
      {"user/ANNA.usr",
       [this] {
         EXPECT_TRUE(WriteSavedGame("WELT", {grid_, 1, 500}));
       },
       [] { EXPECT_EQ(ValueOf(ReadSavedGame("WELT")).time, 500); }},
      {"user",
       [] {
         EXPECT_TRUE(CloseUserFiles());
         EXPECT_TRUE(OpenUserFiles("BERT", true, "pw"));
       },
       [] { EXPECT_EQ(testing::SizeOf("user/BERT.usr"), 11); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.held);
    EXPECT_TRUE(CloseUserFiles());
    ASSERT_TRUE(OpenUserFiles("ANNA", false, "pw"));
    DrawScreenBelow();
    const TextScreen below = Screen();
    OtherGame other(c.held);
    const Clock::time_point start = Clock::now();
    int presents = 0;
    h_.Check([&] {
      EXPECT_GE(Clock::now() - start, 1s);
      ExpectNoticeShown(h_);
      presents = h_.PresentCount();
      other.Release();
    });
    h_.Advance(1);
    const RunResult r = RunHeadless(c.operation);
    EXPECT_EQ(r.end, RunEnd::Returned);
    EXPECT_TRUE(h_.Exhausted());
    ExpectSameScreen(Screen(), below);
    EXPECT_GT(h_.PresentCount(), presents);  // put back on the terminal at once
    c.check();
  }
}

TEST_F(LockWaitTest, AShortWaitShowsNothing) {
  DrawScreenBelow();
  const TextScreen below = Screen();
  OtherGame other("welt/WELT.wlt", 200ms);
  // The notice would read the keys: with none in the script that ends the run.
  const RunResult r = RunHeadless([this] { EXPECT_EQ(ValueOf(ReadArea(1)), grid_); });
  EXPECT_EQ(r.end, RunEnd::Returned);
  ExpectSameScreen(Screen(), below);
}

// At the start an instance finishes a removal another one left: the wait for it shows on the
// game's screen, and Esc ends the game with the closing notice and the terminal given back.
TEST_F(LockWaitTest, EscAtTheStartEndsTheGameInOrder) {
  static_cast<void>(CloseAllOpenFiles());
  OtherGame other("user");
  bool selected = false;
  GameServices services = RealGameServices();
  services.selectUser = [&](NameString&) { selected = true; };
  h_.Check([&] {
    EXPECT_TRUE(ConsoleStarted());
    ExpectNoticeShown(h_);
  });
  h_.Esc();
  const RunResult r = RunHeadless([&] { RunGame(services); });
  EXPECT_EQ(r.end, RunEnd::Exited);
  EXPECT_EQ(r.status, 0);
  EXPECT_FALSE(selected);
  EXPECT_FALSE(ConsoleStarted());
  ASSERT_FALSE(h_.OutputLines().empty());
  EXPECT_EQ(h_.OutputLines()[3], "Auf Wiedersehen.");
}

// In the middle of a game: the saved game waits for the user's lock before it writes anything; Esc
// leaves the files as they were and closed.
TEST_F(LockWaitTest, EscWhileAGameIsSavedLeavesTheFilesAsTheyWere) {
  EXPECT_TRUE(WriteSavedGame("WELT", {grid_, 1, 100}));
  const std::vector<std::uint8_t> data = testing::ReadBytes("user/ANNA.usr");
  const std::vector<std::uint8_t> toc = testing::ReadBytes("user/ANNA.utc");
  const std::vector<std::uint8_t> index = testing::ReadBytes("user/ANNA.uin");
  ScreenSetup();
  OtherGame other("user/ANNA.usr");
  h_.Check([&] { ExpectNoticeShown(h_); }).Keys("x").Ext(key::Up).Esc();
  const RunResult r = RunHeadless([this] { EndOnFailure(WriteSavedGame("WELT", {grid_, 1, 200})); });
  EXPECT_EQ(r.end, RunEnd::Exited);
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(h_.Exhausted());
  EXPECT_EQ(OpenFileCount(), 0);
  EXPECT_FALSE(ConsoleStarted());
  EXPECT_EQ(testing::ReadBytes("user/ANNA.usr"), data);
  EXPECT_EQ(testing::ReadBytes("user/ANNA.utc"), toc);
  EXPECT_EQ(testing::ReadBytes("user/ANNA.uin"), index);
}

// While the game waits for a key nothing is locked: another game never waits for one that waits
// for its player. A session through the screens that work on the files, with every lock tried at
// every key wait.
TEST(KeyWaits, HoldNoLock) {
  testing::TempDir dir;
  AreaGrid area;  // won by one push to the right
  area.cells.fill(31);
  area.cells[0] = 11;
  area.cells[25] = 21;
  area.cells[50] = 34;
  ASSERT_TRUE(CreateWorld("HAUS", ""));
  EXPECT_TRUE(WriteArea(1, area));
  EXPECT_TRUE(WriteArea(2, area));
  EXPECT_TRUE(CloseWorld());
  Headless h;
  std::string locked;
  h.OnEveryKeyWait([&] {
    for (const char* path : {"welt/HAUS.wlt", "user", "user/ANNA.usr", "user/BERTA.usr"}) {
      const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
      if (fd < 0) continue;
      if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && locked.empty()) locked = std::string(path) + "\n" + h.Dump();
      ::close(fd);
    }
  });
  auto expectShown = [&h](const char* utf8) {
    h.Check([&h, utf8] { EXPECT_TRUE(h.Shows(Cp437(utf8))) << utf8 << "\n" << h.Dump(); });
  };
  h.Down().Enter().Keys("anna").Down().Keys("pw1").Down().Keys("pw1").Enter();  // a new user
  expectShown("Welt auswählen");
  h.Tab().Enter();
  expectShown("Spielen");
  h.Enter().Right();  // a new game with saving, area 1 won
  expectShown("Glückwunsch! Sie haben diese Area");
  h.Enter().Esc();                                 // area 2 saved
  h.Down().Down().Enter().Down().Enter().Enter();  // the editor, behind the world's empty password
  expectShown("neue Area (Area 3) erstellen");
  h.Enter().Right().Keys(" ").Right().Keys("b ").Right().Keys("4 ").F(2);
  expectShown("3 Areas.");
  h.Esc();
  h.Down().Enter();
  expectShown("User-Highscore:");
  h.Esc().Down().Down().Down().Enter().Down().Enter();
  expectShown("Daten gelöscht werden sollen:");
  h.Enter().Keys("j").Enter().Keys("pw1").Enter();
  h.Down().Down().Down().Enter().Down().Down().Enter();
  expectShown("neuer Name:");
  h.Keys("berta").Enter().Keys("pw1").Enter();
  expectShown("Benutzer: BERTA");
  h.Esc();
  const RunResult r = RunHeadless([] { RunGame(RealGameServices()); });
  EXPECT_EQ(r.end, RunEnd::Returned) << h.Dump();
  EXPECT_TRUE(h.Exhausted());
  EXPECT_EQ(locked, "") << "locked at a key wait";
  EXPECT_EQ(testing::SizeOf("welt/HAUS.wlt"), 11 + 3 * 750);                     // the new area saved
  EXPECT_EQ(testing::ReadBytes("user/BERTA.uin"), std::vector<std::uint8_t>{});  // the saved data removed
}

}  // namespace
}  // namespace morvane
