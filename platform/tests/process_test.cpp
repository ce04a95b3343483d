#include "platform/process.h"

#include <gtest/gtest.h>

#include <csignal>

#include "core/cp437.h"
#include "platform/console.h"
#include "testing/headless.h"

namespace morvane {
namespace {

int gFilesClosed = 0;
void CountClose() { ++gFilesClosed; }

struct HookFixture : ::testing::Test {
  HookFixture() {
    gFilesClosed = 0;
    SetCloseFilesHook(CountClose);
  }
  ~HookFixture() override { SetCloseFilesHook(nullptr); }
};

using ProcessEnd = HookFixture;

TEST_F(ProcessEnd, TerminationSignalEndsAtTheNextKeyWait) {
  InstallSignalHandlers();
  Headless h;
  h.Keys("ab");
  int keysRead = 0;
  RunResult result = RunHeadless([&] {
    ReadKey();
    ++keysRead;
    std::raise(SIGTERM);  // noted only: the program goes on to its next key wait
    ++keysRead;
    ReadKey();
    ++keysRead;
  });
  EXPECT_EQ(result.end, RunEnd::Exited);
  EXPECT_EQ(result.status, 128 + SIGTERM);
  EXPECT_EQ(keysRead, 2);
  EXPECT_EQ(gFilesClosed, 1);
  EXPECT_EQ(PendingTerminationSignal(), 0);
}

TEST_F(ProcessEnd, AbnormalEndClosesFilesAndNamesTheLocation) {
  Headless h;
  RunResult result = RunHeadless([] { MORVANE_ABNORMAL_END(101); });
  EXPECT_EQ(result.end, RunEnd::Exited);
  EXPECT_EQ(result.status, 101);
  EXPECT_EQ(gFilesClosed, 1);
  ASSERT_EQ(h.OutputLines().size(), 1u);
  EXPECT_TRUE(h.OutputLines()[0].starts_with("Runtime error 101 at process_test.cpp:")) << h.OutputLines()[0];
  EXPECT_TRUE(h.OutputLines()[0].ends_with(".")) << h.OutputLines()[0];
}

// A hook whose own close fails ends the program again; it is not run a second time.
void FailingClose() {
  ++gFilesClosed;
  MORVANE_ABNORMAL_END(6);
}

TEST_F(ProcessEnd, AFailingCloseFilesHookRunsOnce) {
  SetCloseFilesHook(FailingClose);
  Headless h;
  RunResult result = RunHeadless([] { MORVANE_ABNORMAL_END(101); });
  EXPECT_EQ(result.status, 6);
  EXPECT_EQ(gFilesClosed, 1);
}

// ClrScr clears only the model while the game has the screen; once the screen has been given
// back it clears the terminal as well, so that the closing lines start at the top.
TEST(ConsoleGivenBack, ClrScrClearsTheTerminalOnlyAfterTheScreenWasGivenBack) {
  Headless h;
  ClrScr();
  ConsoleStart();
  ClrScr();
  EXPECT_EQ(h.OutputClears(), 0);
  ConsoleStop();
  WriteOutputLine("vorher");
  ClrScr();
  EXPECT_EQ(h.OutputClears(), 1);
  EXPECT_TRUE(h.OutputLines().empty());
  ConsoleStart();
  ClrScr();
  EXPECT_EQ(h.OutputClears(), 1);
  ConsoleStop();
}

}  // namespace
}  // namespace morvane
