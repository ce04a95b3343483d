#pragma once

namespace morvane {

void RunAreaEditor();  // on the open world; returns on Esc at the start screen

}  // namespace morvane
