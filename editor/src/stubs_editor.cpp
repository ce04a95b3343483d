// Placeholder until the real editor lands.
#include "editor/area_editor.h"

namespace morvane {
void RunAreaEditor() {}
}  // namespace morvane
