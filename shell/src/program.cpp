#include "shell/program.h"

namespace morvane {
int RunProgram() { return 0; }
}  // namespace morvane
