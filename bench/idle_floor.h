#pragma once

namespace morvane::bench {

// `morvane_bench --idle-floor`: the system calls of an idle pass of the play screen and nothing
// else, at the same rate, for scripts/measure_terminal.py to measure beside the game.
int RunIdleFloor();

}  // namespace morvane::bench
