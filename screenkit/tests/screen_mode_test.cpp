/*
 * Checks that ScreenSetup and ScreenRestore take over the terminal and give it back with the
 * caller's cursor shape intact. A recording backend logs the shape at the moment it is started and
 * stopped, which reveals the order of steps inside both calls.
 */
#include "screenkit/screen_mode.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/console.h"

namespace morvane {
namespace {

// Records when the terminal is taken over and given back, and the cursor shape at those moments.
class RecordingBackend : public Backend {
 public:
  // The log is borrowed, so the string must outlive the time this backend is installed.
  explicit RecordingBackend(std::string* log) : log_(log) {}
  void Start() override { *log_ += "start(" + std::to_string(ReadCursorShape()) + ") "; }
  void Stop() override { *log_ += "stop(" + std::to_string(ReadCursorShape()) + ") "; }
  void Present(const TextScreen&) override {}
  bool NextKey(int, std::string&) override { return false; }
  Centiseconds Now() override { return 0; }

 private:
  std::string* log_;
};

TEST(ScreenMode, CursorIsHiddenWhileRunningAndComesBackAsItWas) {
  for (std::uint16_t before : {std::uint16_t{0x0607}, std::uint16_t{0x2607}, CursorShown}) {
    SCOPED_TRACE(before);
    std::string log;
    auto previous = InstallBackend(std::make_unique<RecordingBackend>(&log));
    ScreenReset(MutableScreen());
    // Window and colour are changed as well, so that the defaults checked after ScreenSetup cannot
    // be leftovers.
    SetCursorShape(before);
    Window(5, 5, 10, 10);
    TextColor(14);

    ScreenSetup();
    EXPECT_TRUE(ConsoleStarted());
    EXPECT_EQ(ReadCursorShape(), CursorHidden);
    EXPECT_EQ(Screen().winLeft, 1);
    EXPECT_EQ(Screen().winBottom, 25);
    EXPECT_EQ(Screen().fg, 7);

    SetCursorShape(CursorShown);  // a screen that waits for typed input
    Window(2, 4, 39, 21);
    ScreenRestore();
    EXPECT_FALSE(ConsoleStarted());
    EXPECT_EQ(ReadCursorShape(), before);
    EXPECT_EQ(Screen().winLeft, 1);
    EXPECT_EQ(Screen().winTop, 1);
    // The shape at the stop is already the old one, so it is put back before the backend stops,
    // not after.
    EXPECT_EQ(log, "start(" + std::to_string(before) + ") stop(" + std::to_string(before) + ") ");
    // The earlier backend returns before the log goes out of scope.
    InstallBackend(std::move(previous));
  }
}

}  // namespace
}  // namespace morvane
