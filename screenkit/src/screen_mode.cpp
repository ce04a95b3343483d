#include "screenkit/screen_mode.h"

#include <cstdint>

#include "platform/colours.h"
#include "platform/console.h"

namespace morvane {
namespace {

// What the console looked like before the game took it over. The terminal mode itself is kept
// by the backend between ConsoleStart and ConsoleStop.
struct SavedScreenState {
  std::uint16_t cursorShape = CursorShown;
};

SavedScreenState gSaved;

void NormalConsole() {
  Window(1, 1, kScreenColumns, kScreenRows);
  TextColor(colour::LightGray);
  TextBackground(colour::Black);
}

}  // namespace

void ScreenSetup() {
  ConsoleStart();
  NormalConsole();
  gSaved.cursorShape = ReadCursorShape();
  SetCursorShape(CursorHidden);
}

void ScreenRestore() {
  SetCursorShape(gSaved.cursorShape);
  ConsoleStop();
  NormalConsole();
}

}  // namespace morvane
