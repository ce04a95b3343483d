#pragma once

namespace morvane {

// The whole program: start-up check, screen mode, selections, main loop, exit sequence.
int RunProgram();

}  // namespace morvane
