#pragma once
// The terminal backend (ncursesw): presents the screen model centred in the terminal and turns
// terminal input into the game's key codes.
#include <memory>

#include "platform/console.h"

namespace morvane {

std::unique_ptr<Backend> MakeTerminalBackend();

}  // namespace morvane
