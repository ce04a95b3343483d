// Placeholder until the terminal backend lands.
#include "platform/terminal.h"

namespace morvane {
std::unique_ptr<Backend> MakeTerminalBackend() { return nullptr; }
}  // namespace morvane
