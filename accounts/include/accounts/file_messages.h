#pragma once
// What the player is shown when an operation on the game's files did not go through.
#include "storage/outcome.h"

namespace morvane {

// Nothing when the operation went through; else its message box, waiting for Enter, and for a
// fatal outcome then the fatal file-handling stop. True when the operation went through.
bool ShowOutcome(const FileOutcome& outcome);

// Closes whichever of the five files are open, gives the screen back, writes the German stop line
// and ends the program as an abnormal end with error number 0 ("Runtime error 0 at ...", status 0).
[[noreturn]] void FatalFileStop();

}  // namespace morvane
